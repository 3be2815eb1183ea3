#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/screen.h"
#include "host/terminal/colour_mapping.h"

namespace quorvel::host::terminal {

// How one code is written to the terminal: its bytes in the terminal's encoding, whether they
// are keys of the line-drawing set, and whether the terminal moves one column for them.
struct Glyph {
  std::array<char, 7> bytes{};
  std::uint8_t length = 0;
  bool lineDrawing = false;
  bool singleWidth = true;
};

// The 256 codes, and the pointer's arrow after them.
inline constexpr std::size_t kPointerArrowGlyph = 256;
using GlyphTable = std::array<Glyph, 257>;

// What the encoder writes besides cursor motion and colour, as terminfo has it for this terminal.
struct TerminalCodes {
  ColourPlan colours;
  GlyphTable glyphs{};
  std::string clearScreen;
  std::string plain;
  std::string bold;
  std::string reverse;
  std::string hideCursor;
  std::string showCursor;
  std::string enterLineDrawing;
  std::string exitLineDrawing;
  // Automatic margins without the delayed wrap: the bottom-right cell would scroll the screen.
  bool lastCellScrolls = false;
  // Erasing fills cells with the current colours (terminfo's bce), so a run of blanks can be
  // erased rather than written.
  bool erasesInColour = false;
};

// Turns frames into the bytes that change what the terminal shows into them: only the cells that
// changed, each reached by the shortest cursor motion (or by writing the cells in between again),
// colours sent only where they change and only the half that changed. It keeps what the terminal
// shows, so nothing is reset at the end of an update.
class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalCodes codes) : codes_(std::move(codes)) {}

  // The terminal's size; what it shows is unknown from here on, and the next frame is drawn
  // whole, after clearing the screen.
  void setSize(int rows, int columns);

  // Appends a line of text alone on a cleared screen, in the plain attributes and without the
  // cursor; the next frame is drawn whole.
  void appendNotice(std::string_view text, std::string& out);
  // Appends the bytes that turn what the terminal shows into `frame`.
  void encode(const Frame& frame, std::string& out);
  // The first `rows` rows of a frame as coloured lines for the normal screen, each ended with
  // the plain attributes and a newline.
  std::string textRows(const Frame& frame, int rows) const;

 private:
  // The colours as the terminal holds them; -1 where unknown.
  struct Pen {
    int foreground = -1;
    int background = -1;

    friend bool operator==(const Pen&, const Pen&) = default;
  };

  void forgetPen();
  static bool blank(const Glyph& glyph);
  // Where the terminal's pen and cursor are, to try two ways of writing a frame from the same
  // start.
  struct PenState {
    Pen pen;
    int lineDrawing;
    int row;
    int column;
  };

  static std::size_t cellIndex(int row, int column);
  // Writes these changed cells in this order, skipping those already written on the way.
  void writeCells(const Frame& frame, const std::vector<std::size_t>& cells, std::string& out);
  // The changed cells grouped by the pen they need, the pen set now first.
  void groupByPen(const Frame& frame);
  Pen penOf(const Cell& cell) const;
  // The pen to write a cell with, from the pen set now.
  Pen penFor(const Cell& cell, const Glyph& glyph) const;
  void appendPenChange(Pen from, Pen to, std::string& out) const;
  void changePen(Pen pen, std::string& out);
  void appendColour(int colour, bool background, std::string& out) const;
  const Glyph& glyphOf(const Cell& cell, bool pointerGlyphLoaded) const;
  bool changed(const Frame& frame, int row, int column) const;
  void moveTo(int row, int column, const Frame& frame, std::string& out);
  void put(const Cell& cell, int row, int column, bool pointerGlyphLoaded, std::string& out);
  // Erases the run of blanks in the same colours that starts here, where it is long enough to
  // pay; tells how many cells it took.
  int eraseBlanks(const Frame& frame, int row, int column, std::string& out);
  // Switches in or out of the line-drawing set as the glyph needs, then writes it.
  void appendGlyph(const Glyph& glyph, int& lineDrawing, std::string& out) const;
  void setCursorVisible(bool visible, std::string& out);

  TerminalCodes codes_;
  int rows_ = 0;
  int columns_ = 0;
  ScreenCells shown_{};
  bool shownValid_ = false;
  bool shownPointerGlyph_ = false;
  Pen pen_{};
  int lineDrawing_ = -1;  // 1 in the line-drawing set, 0 out of it, -1 unknown
  int cursorVisible_ = -1;
  // 0 where unknown: the column after a write into the last one waits for a wrap.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  // Kept from frame to frame, so that encoding allocates nothing once they have grown.
  std::vector<std::size_t> changed_;
  std::vector<std::size_t> grouped_;
  std::vector<int> keys_;
  std::bitset<kScreenColumns * kScreenRows> done_;
  std::string inReadingOrder_;
  std::string byColour_;
};

}  // namespace quorvel::host::terminal
