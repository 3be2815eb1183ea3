#pragma once

#include <termios.h>

#include <array>
#include <map>
#include <string>
#include <utility>

#include "host/screen.h"
#include "host/terminal/colour_mapping.h"
#include "host/terminal/input_decoder.h"

struct screen;

namespace quorvel::host::terminal {

// Row 25 is only ever blank, so 24 rows are enough to play.
inline constexpr int kNeededRows = 24;
inline constexpr int kNeededColumns = 80;
inline constexpr const char* kTooSmallNotice =
    "Quorvel needs a window of at least 80x24 (this one is %dx%d). Please make it larger.";

// The full screen through ncursesw: the console's cells at the top-left corner of the terminal,
// keys and mouse reports read raw by the host, the window's size followed.
class TerminalScreen {
 public:
  TerminalScreen() = default;
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Takes the terminal: the alternate screen, raw input, mouse and paste reporting. False where
  // standard input and output are not a terminal that terminfo knows.
  bool start();
  bool started() const { return screen_ != nullptr; }
  // Gives the terminal back as it was found (for a suspend), and takes it again.
  void pause();
  void resume();
  // Takes the terminal's modes again after the process was stopped and continued from outside,
  // where the shell may have changed them.
  void reclaim();
  // Gives it back for good.
  void stop();

  // The settings of the terminal from before the program took it.
  const termios& originalSettings() const { return original_; }
  DecoderSettings decoderSettings() const;
  // The bytes that switch off everything the program switched on, for an emergency.
  const std::string& resetBytes() const { return resetBytes_; }

  // Follows a change of the window's size; the next show draws everything.
  void followResize();
  bool tooSmall() const;

  void show(const Frame& frame);

  // For after stop: the frame as coloured text rows for the normal screen, and whether it is
  // needed there at all (without an alternate screen, the frame is still on display).
  bool hadAlternateScreen() const { return hadAlternateScreen_; }
  std::string finalFrameText(const Frame& frame) const;

 private:
  struct Glyph {
    wchar_t wide = L' ';
    unsigned long lineDrawing = 0;  // a chtype of the line-drawing set, where the locale lacks it
  };
  struct CellStyle {
    int pair = 0;
    unsigned long attributes = 0;
  };

  // The next show draws every cell, for when the terminal's contents are unknown.
  void forgetShown() { shownValid_ = false; }
  void prepareGlyphs();
  CellStyle styleOf(const Cell& cell);
  void drawCell(int row, int column, const Cell& cell, bool pointerGlyphLoaded);
  void showNotice();
  void writeModes(bool on) const;
  void prepareFinalCodes();

  ::screen* screen_ = nullptr;
  termios original_{};
  std::string resetBytes_;
  // Colours and attributes as this terminal sets them, for the final frame, which is written
  // after the terminal library has let go.
  std::array<std::string, 16> foregroundCodes_{};
  std::array<std::string, 8> backgroundCodes_{};
  std::string plainCode_;
  bool utf8_ = true;
  bool paused_ = false;
  bool hadAlternateScreen_ = false;
  ColourDepth depth_ = ColourDepth::none;
  int rows_ = 0;
  int columns_ = 0;
  std::array<Glyph, 256> glyphs_{};
  Glyph pointerArrow_{};
  std::map<std::pair<int, int>, int> pairs_;
  ScreenCells shown_{};
  bool shownValid_ = false;
  bool shownPointerGlyph_ = false;
  bool noticeShown_ = false;
};

}  // namespace quorvel::host::terminal
