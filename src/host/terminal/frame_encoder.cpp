#include "host/terminal/frame_encoder.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace quorvel::host::terminal {
namespace {

constexpr std::string_view kCsi = "\x1B[";
// Writing unchanged cells again pays only over short gaps; a move costs at least 3 bytes.
constexpr int kLongestRewrittenGap = 8;
// Erasing leaves the cursor at the start of the run, so the next write usually needs a move too:
// the run must hold more changed cells than both sequences have bytes.
constexpr int kShortestErasedRun = 11;

void appendNumber(int value, std::string& out) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) {
    out += digits[--count];
  }
}

// A CSI sequence with one number, left out where it is 1 (the default of every motion here).
void appendMotion(int count, char final, std::string& out) {
  out += kCsi;
  if (count != 1) {
    appendNumber(count, out);
  }
  out += final;
}

void appendPosition(int row, int column, std::string& out) {
  out += kCsi;
  if (row != 1 || column != 1) {
    appendNumber(row, out);
    if (column != 1) {
      out += ';';
      appendNumber(column, out);
    }
  }
  out += 'H';
}

// The motion to a column from one that is unknown (a wrap may be pending).
void appendToColumn(int column, std::string& out) {
  if (column == 1) {
    out += '\r';
    return;
  }
  std::string absolute;
  appendMotion(column, 'G', absolute);
  std::string fromStart = "\r";
  appendMotion(column - 1, 'C', fromStart);
  out += fromStart.size() < absolute.size() ? fromStart : absolute;
}

// The motion along a row from a column, 0 where it is unknown, without writing anything.
void appendAlongRow(int from, int to, std::string& out) {
  if (from == 0) {
    appendToColumn(to, out);
    return;
  }
  if (to == from) {
    return;
  }
  std::string best;
  appendMotion(to > from ? to - from : from - to, to > from ? 'C' : 'D', best);
  if (to < from && from - to < static_cast<int>(best.size())) {
    best.assign(static_cast<std::size_t>(from - to), '\b');
  }
  std::string fromStart = "\r";
  if (to > 1) {
    appendMotion(to - 1, 'C', fromStart);
  }
  if (fromStart.size() < best.size()) {
    best = fromStart;
  }
  out += best;
}

}  // namespace

void FrameEncoder::setSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  shownValid_ = false;
  forgetPen();
}

void FrameEncoder::forgetPen() {
  pen_ = Pen{};
  lineDrawing_ = -1;
  cursorVisible_ = -1;
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

FrameEncoder::Pen FrameEncoder::penOf(const Cell& cell) const {
  const int foreground = cell.foreground & 15;
  const int background = cell.background & 7;
  if (codes_.colours.depth == ColourDepth::none) {
    // Only bold and reverse video tell colours apart there.
    return {terminalColourOf(foreground, ColourDepth::none).bold ? 1 : 0, background != 0 ? 1 : 0};
  }
  return {foreground, background};
}

// SGR codes for one colour: 38 or 48 introduce an indexed or direct colour, 30 or 40 (90 for the
// bright foregrounds of a 16-colour terminal) the standard ones; the background is never bright.
void FrameEncoder::appendColour(int colour, bool background, std::string& out) const {
  const TerminalColour shown = terminalColourOf(colour, codes_.colours.depth);
  const int layer = background ? 10 : 0;
  switch (codes_.colours.depth) {
    case ColourDepth::direct:
      // Black and white are in the fixed palette exactly, in fewer bytes.
      if (colour == 0 || colour == 15) {
        appendNumber(38 + layer, out);
        out += colour == 0 ? ";5;16" : ";5;231";
        return;
      }
      appendNumber(38 + layer, out);
      out += ";2;";
      appendNumber(shown.number >> 16, out);
      out += ';';
      appendNumber(shown.number >> 8 & 0xFF, out);
      out += ';';
      appendNumber(shown.number & 0xFF, out);
      return;
    case ColourDepth::palette256:
      appendNumber(38 + layer, out);
      out += ";5;";
      appendNumber(shown.number, out);
      return;
    case ColourDepth::standard16:
      appendNumber(shown.number < 8 ? 30 + layer + shown.number : 90 + layer + shown.number - 8,
                   out);
      return;
    case ColourDepth::basic8:
      appendNumber(30 + layer + shown.number, out);
      return;
    case ColourDepth::none:
      return;
  }
}

void FrameEncoder::appendPenChange(Pen from, Pen to, std::string& out) const {
  if (from == to) {
    return;
  }
  if (codes_.colours.depth == ColourDepth::none) {
    out += codes_.plain;
    out += to.background != 0 ? codes_.reverse : std::string{};
    out += to.foreground != 0 ? codes_.bold : std::string{};
    return;
  }
  out += kCsi;
  bool first = true;
  const auto separate = [&first, &out] {
    if (!first) {
      out += ';';
    }
    first = false;
  };
  if (from.foreground != to.foreground) {
    const auto bright = [](int colour) {
      return terminalColourOf(colour, ColourDepth::basic8).bold;
    };
    if (codes_.colours.depth == ColourDepth::basic8 &&
        (from.foreground < 0 || bright(from.foreground) != bright(to.foreground))) {
      // Brightness is bold there; 22 takes it off again.
      separate();
      out += bright(to.foreground) ? "1" : "22";
    }
    separate();
    appendColour(to.foreground, false, out);
  }
  if (from.background != to.background) {
    separate();
    appendColour(to.background, true, out);
  }
  out += 'm';
}

void FrameEncoder::changePen(Pen pen, std::string& out) {
  if (pen == pen_) {
    return;
  }
  appendPenChange(pen_, pen, out);
  pen_ = pen;
  if (codes_.colours.depth == ColourDepth::none) {
    lineDrawing_ = -1;  // the plain attributes may leave the line-drawing set
  }
}

const Glyph& FrameEncoder::glyphOf(const Cell& cell, bool pointerGlyphLoaded) const {
  return codes_
      .glyphs[pointerGlyphLoaded && cell.character == kPointerCharacter ? kPointerArrowGlyph
                                                                        : cell.character];
}

bool FrameEncoder::blank(const Glyph& glyph) {
  return glyph.length == 1 && glyph.bytes[0] == ' ' && !glyph.lineDrawing;
}

FrameEncoder::Pen FrameEncoder::penFor(const Cell& cell, const Glyph& glyph) const {
  // A blank shows its background only: whatever foreground is set will do.
  if (blank(glyph) && pen_.foreground >= 0) {
    return {pen_.foreground, penOf(cell).background};
  }
  return penOf(cell);
}

bool FrameEncoder::changed(const Frame& frame, int row, int column) const {
  if (!shownValid_) {
    return true;
  }
  const Cell& cell = frame.screen.at(row, column);
  const Cell& shown = shown_.at(row, column);
  if (blank(glyphOf(cell, frame.pointerGlyphLoaded())) &&
      blank(glyphOf(shown, shownPointerGlyph_))) {
    return penOf(cell).background != penOf(shown).background;
  }
  return cell != shown ||
         (cell.character == kPointerCharacter && frame.pointerGlyphLoaded() != shownPointerGlyph_);
}

void FrameEncoder::moveTo(int row, int column, const Frame& frame, std::string& out) {
  if (cursorRow_ == row && cursorColumn_ == column) {
    return;
  }
  std::string best;
  appendPosition(row, column, best);
  if (cursorRow_ == row) {
    std::string along;
    appendAlongRow(cursorColumn_, column, along);
    if (along.size() < best.size()) {
      best = along;
    }
    // The cells in between, written again as they are, where that is shorter still.
    if (cursorColumn_ != 0 && column > cursorColumn_ &&
        column - cursorColumn_ <= kLongestRewrittenGap) {
      std::size_t bytes = 0;
      bool samePen = true;
      for (int at = cursorColumn_; at < column && samePen; ++at) {
        const Cell& cell = frame.screen.at(row, at);
        const Glyph& glyph = glyphOf(cell, frame.pointerGlyphLoaded());
        samePen = penFor(cell, glyph) == pen_ && glyph.singleWidth &&
                  (glyph.lineDrawing ? 1 : 0) == lineDrawing_;
        bytes += glyph.length;
      }
      if (samePen && bytes < best.size()) {
        for (int at = cursorColumn_; at < column; ++at) {
          const Glyph& glyph = glyphOf(frame.screen.at(row, at), frame.pointerGlyphLoaded());
          out.append(glyph.bytes.data(), glyph.length);
          done_.set(cellIndex(row, at));
        }
        cursorColumn_ = column;
        return;
      }
    }
  } else if (cursorRow_ != 0 && row > cursorRow_ && row - cursorRow_ <= 2) {
    // Line feeds go straight down (output processing is off), and never scroll here: the rows
    // drawn are all on the terminal.
    std::string down(static_cast<std::size_t>(row - cursorRow_), '\n');
    appendAlongRow(cursorColumn_, column, down);
    if (down.size() < best.size()) {
      best = down;
    }
  } else if (cursorRow_ != 0 && cursorColumn_ == column) {
    std::string vertical;
    appendMotion(row > cursorRow_ ? row - cursorRow_ : cursorRow_ - row,
                 row > cursorRow_ ? 'B' : 'A', vertical);
    if (vertical.size() < best.size()) {
      best = vertical;
    }
  }
  out += best;
  cursorRow_ = row;
  cursorColumn_ = column;
}

void FrameEncoder::put(const Cell& cell, int row, int column, bool pointerGlyphLoaded,
                       std::string& out) {
  const Glyph& glyph = glyphOf(cell, pointerGlyphLoaded);
  changePen(penFor(cell, glyph), out);
  appendGlyph(glyph, lineDrawing_, out);
  // After the last column a wrap is pending, and where it goes is up to the terminal.
  cursorColumn_ = glyph.singleWidth && column < columns_ ? column + 1 : 0;
  cursorRow_ = row;
}

int FrameEncoder::eraseBlanks(const Frame& frame, int row, int column, std::string& out) {
  if (!codes_.erasesInColour) {
    return 0;
  }
  const Cell& first = frame.screen.at(row, column);
  const auto sameBlank = [&](const Cell& cell) {
    return blank(glyphOf(cell, frame.pointerGlyphLoaded())) &&
           penOf(cell).background == penOf(first).background;
  };
  // The run ends at its last changed cell: the unchanged ones after it need nothing.
  int end = column;
  int changedCells = 0;
  for (int at = column; at <= kScreenColumns && sameBlank(frame.screen.at(row, at)); ++at) {
    if (changed(frame, row, at)) {
      ++changedCells;
      end = at + 1;
    }
  }
  if (changedCells < kShortestErasedRun) {
    return 0;
  }
  const int run = end - column;
  changePen(penFor(first, glyphOf(first, frame.pointerGlyphLoaded())), out);
  appendMotion(run, 'X', out);
  return run;
}

void FrameEncoder::appendGlyph(const Glyph& glyph, int& lineDrawing, std::string& out) const {
  const int wanted = glyph.lineDrawing ? 1 : 0;
  if (wanted != lineDrawing) {
    out += wanted == 1 ? codes_.enterLineDrawing : codes_.exitLineDrawing;
    lineDrawing = wanted;
  }
  out.append(glyph.bytes.data(), glyph.length);
}

void FrameEncoder::setCursorVisible(bool visible, std::string& out) {
  const int wanted = visible ? 1 : 0;
  if (cursorVisible_ != wanted) {
    out += visible ? codes_.showCursor : codes_.hideCursor;
    cursorVisible_ = wanted;
  }
}

void FrameEncoder::appendNotice(std::string_view text, std::string& out) {
  out += codes_.plain;
  out += codes_.clearScreen;
  out += text;
  forgetPen();
  setCursorVisible(false, out);
  shownValid_ = false;
}

std::size_t FrameEncoder::cellIndex(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

void FrameEncoder::writeCells(const Frame& frame, const std::vector<std::size_t>& cells,
                              std::string& out) {
  done_.reset();
  for (const std::size_t index : cells) {
    if (done_.test(index)) {
      continue;
    }
    const int row = static_cast<int>(index / kScreenColumns) + 1;
    const int column = static_cast<int>(index % kScreenColumns) + 1;
    moveTo(row, column, frame, out);
    if (const int erased = eraseBlanks(frame, row, column, out); erased > 0) {
      for (int at = column; at < column + erased; ++at) {
        done_.set(cellIndex(row, at));
      }
      continue;
    }
    put(frame.screen.at(row, column), row, column, frame.pointerGlyphLoaded(), out);
    done_.set(index);
  }
}

void FrameEncoder::groupByPen(const Frame& frame) {
  // Blanks need only their background: they go with any pen of that background.
  const auto keyOf = [&](std::size_t index) {
    const Cell& cell = frame.screen.cells[index];
    const Pen pen = penOf(cell);
    return blank(glyphOf(cell, frame.pointerGlyphLoaded())) ? 1000 + pen.background
                                                            : pen.foreground * 8 + pen.background;
  };
  keys_.clear();
  // The pen set now goes first: it costs no change.
  keys_.push_back(1000 + pen_.background);
  keys_.push_back(pen_.foreground * 8 + pen_.background);
  for (const std::size_t index : changed_) {
    if (std::find(keys_.begin(), keys_.end(), keyOf(index)) == keys_.end()) {
      keys_.push_back(keyOf(index));
    }
  }
  grouped_.clear();
  for (const int key : keys_) {
    for (const std::size_t index : changed_) {
      if (keyOf(index) == key) {
        grouped_.push_back(index);
      }
    }
  }
}

void FrameEncoder::encode(const Frame& frame, std::string& out) {
  if (!shownValid_) {
    out += codes_.plain;
    out += codes_.clearScreen;
    pen_ = Pen{};
    lineDrawing_ = -1;
    cursorRow_ = 1;
    cursorColumn_ = 1;
  }
  const int visibleRows = std::min(kScreenRows, rows_);
  changed_.clear();
  for (int row = 1; row <= visibleRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (changed(frame, row, column) &&
          !(codes_.lastCellScrolls && row == rows_ && column == columns_)) {
        changed_.push_back(cellIndex(row, column));
      }
    }
  }
  // In reading order, or each colour's cells together, whichever is shorter: a button's frame
  // alternates two colours cell by cell, and each change of colour costs more than a move.
  const PenState before{pen_, lineDrawing_, cursorRow_, cursorColumn_};
  inReadingOrder_.clear();
  writeCells(frame, changed_, inReadingOrder_);
  const PenState afterReading{pen_, lineDrawing_, cursorRow_, cursorColumn_};
  std::tie(pen_, lineDrawing_, cursorRow_, cursorColumn_) =
      std::tie(before.pen, before.lineDrawing, before.row, before.column);
  groupByPen(frame);
  byColour_.clear();
  writeCells(frame, grouped_, byColour_);
  if (inReadingOrder_.size() <= byColour_.size()) {
    out += inReadingOrder_;
    std::tie(pen_, lineDrawing_, cursorRow_, cursorColumn_) =
        std::tie(afterReading.pen, afterReading.lineDrawing, afterReading.row, afterReading.column);
  } else {
    out += byColour_;
  }
  shown_ = frame.screen;
  shownValid_ = true;
  shownPointerGlyph_ = frame.pointerGlyphLoaded();
  const bool cursorShown = frame.cursor.visible && frame.cursor.row <= visibleRows;
  if (cursorShown) {
    moveTo(frame.cursor.row, frame.cursor.column, frame, out);
  }
  setCursorVisible(cursorShown, out);
}

std::string FrameEncoder::textRows(const Frame& frame, int rows) const {
  std::string out;
  for (int row = 1; row <= rows; ++row) {
    Pen pen{};
    int lineDrawing = -1;
    out += codes_.plain;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.screen.at(row, column);
      appendPenChange(pen, penOf(cell), out);
      pen = penOf(cell);
      appendGlyph(glyphOf(cell, frame.pointerGlyphLoaded()), lineDrawing, out);
    }
    if (lineDrawing == 1) {
      out += codes_.exitLineDrawing;
    }
    // Plain again before the newline, so that a scroll clears the new row in the default colours.
    out += codes_.plain;
    out += '\n';
  }
  return out;
}

}  // namespace quorvel::host::terminal
