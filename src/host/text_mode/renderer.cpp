/*
 * Turns a frame of character cells into pixels in one image that is kept between calls. render
 * settles shownFont_ first, because drawCell takes its glyphs from there, then redraws the cells
 * whose look differs and remembers the frame for the next comparison. The returned reference is to
 * image_, so a later render can alter the pixels behind it.
 */
#include "host/text_mode/renderer.h"

#include "host/text_mode/palette.h"

namespace quorvel::host::text_mode {
namespace {

constexpr std::uint8_t kFirstLineDrawing = 0xC0;
constexpr std::uint8_t kLastLineDrawing = 0xDF;
constexpr std::uint8_t kOpaque = 0xFF;

bool cursorIn(const CursorView& cursor, int row, int column) {
  return cursor.visible && cursor.row == row && cursor.column == column;
}

}  // namespace

const std::vector<std::uint8_t>& Renderer::render(const Frame& frame) {
  std::array<bool, kFontGlyphs> glyphChanged{};
  for (int code = 0; code < kFontGlyphs; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    const auto& loaded = frame.loadedGlyphs[character];
    // A code with no loaded glyph falls back to cardFont_, so a shape loaded for an earlier frame
    // is undone once a frame comes without it.
    const Glyph& wanted = loaded ? *loaded : cardFont_.glyph(character);
    if (wanted != shownFont_.glyph(character)) {
      shownFont_.setGlyph(character, wanted);
      glyphChanged[character] = true;
    }
  }
  changed_ = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.screen.at(row, column);
      const bool cursor = cursorIn(frame.cursor, row, column);
      // An equal cell still needs drawing if its character has a new shape. Comparing both cursors
      // redraws the cell the cursor left as well as the one it entered.
      if (drawn_ && cell == shownCells_.at(row, column) && !glyphChanged[cell.character] &&
          cursor == cursorIn(shownCursor_, row, column)) {
        continue;
      }
      drawCell(row, column, cell, cursor);
      changed_ = true;
    }
  }
  shownCells_ = frame.screen;
  shownCursor_ = frame.cursor;
  drawn_ = true;
  return image_;
}

void Renderer::drawCell(int row, int column, const Cell& cell, bool cursor) {
  // The masks limit the indexes to 0-15 and 0-7: a background of 9 is drawn as 1.
  const Rgb& foreground = kPalette[cell.foreground & 0x0F];
  const Rgb& background = kPalette[cell.background & 0x07];
  const Glyph& glyph = shownFont_.glyph(cell.character);
  const bool ninthRepeats =
      cell.character >= kFirstLineDrawing && cell.character <= kLastLineDrawing;
  for (int line = 0; line < kCellHeight; ++line) {
    const bool underline = cursor && line >= kCursorFirstLine && line <= kCursorLastLine;
    const unsigned bits = glyph[static_cast<std::size_t>(line)];
    const std::size_t y = static_cast<std::size_t>((row - 1) * kCellHeight + line);
    for (int dot = 0; dot < kCellWidth; ++dot) {
      // Bit 7 is the leftmost dot, so bits of 0x81 light dots 0 and 7.
      const bool lit = underline || (dot < 8 ? ((bits >> (7 - dot)) & 1U) != 0
                                             : ninthRepeats && (bits & 1U) != 0);
      const Rgb& colour = lit ? foreground : background;
      const std::size_t x = static_cast<std::size_t>((column - 1) * kCellWidth + dot);
      std::uint8_t* pixel = &image_[(y * kImageWidth + x) * kBytesPerPixel];
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
      pixel[3] = kOpaque;
    }
  }
}

}  // namespace quorvel::host::text_mode
