#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/event_pump.h"
#include "host/screen.h"

namespace quorvel::console {

inline constexpr std::string_view kRedoFromStart = "Redo from start";

// The 80x25 colour text screen with the keyboard, as the program sees them. Its cells are the
// truth that hosts show and that the screen copy reads.
class TextConsole : public KeySink, public FrameLayer {
 public:
  using TrapHandler = std::function<void()>;

  explicit TextConsole(EventPump& pump);

  void clearScreen();
  void locate(int row, int column);
  void setColour(int foreground);
  void setColour(int foreground, int background);
  void printText(std::string_view text);
  void printText(std::int16_t number);
  void printLine(std::string_view text = {});
  void printLine(std::int16_t number);
  // A small subset of formatted printing: "#" digit places (right-aligned, "%" in front of a
  // number too wide for them), "&" the whole text, anything else as it stands. Then the next row.
  void printFormatted(std::string_view pattern, std::int16_t number, std::string_view text);

  // The oldest waiting key, or the empty text: one character, or character 0 and a scan code.
  std::string readKey();
  // The prompt and "? ", then a line typed and edited by the player, up to Enter. A line with a
  // comma outside quotes gets "Redo from start" on the row below it and the prompt again on the
  // next row. The screen never scrolls: where that next row would scroll it, the line is taken
  // off again and the prompt comes again in its place; a line that reaches the end of the last
  // row takes no more characters.
  std::string inputLine(std::string_view prompt);
  void trapKey(int slot, std::uint8_t shiftFlags, std::uint8_t scanCode, TrapHandler handler);
  std::uint8_t screenCharAt(int row, int column) const;
  void waitForKey();

  // Runs the handlers of the trapped keys that arrived; the program calls it between its steps.
  void serviceKeyTraps();

  int cursorRow() const { return row_; }
  // 81 after a character was written in column 80: the next one goes to the next row.
  int cursorColumn() const { return column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  const host::ScreenCells& cells() const { return cells_; }
  host::ScreenCells& cells() { return cells_; }
  std::size_t keysWaiting() const { return keys_.size(); }

  void deliverKey(const host::KeyEvent& key) override;
  void drawInto(host::Frame& frame) const override;

 private:
  struct Trap {
    std::uint8_t shiftFlags;
    std::uint8_t scanCode;
    TrapHandler handler;
  };
  // A typed character on the screen, and the cell it covered.
  struct Echoed {
    int row;
    int column;
    host::Cell under;
  };

  void putCharacter(std::uint8_t character);
  void newRow();
  host::Cell blankCell() const;
  host::KeyEvent nextKey();
  std::string readEditedLine(std::vector<Echoed>& echoed);
  void eraseEchoed(const Echoed& echoed);

  EventPump& pump_;
  host::ScreenCells cells_;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool cursorShown_ = false;
  bool waitingForKey_ = false;
  std::deque<host::KeyEvent> keys_;
  std::map<int, Trap> traps_;
  std::vector<int> trapsHit_;
};

}  // namespace quorvel::console
