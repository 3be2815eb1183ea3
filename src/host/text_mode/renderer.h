#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/screen.h"
#include "host/text_mode/font.h"

namespace quorvel::host::text_mode {

// A VGA card's 80x25 text mode: cells of 9x16 pixels, glyphs of 8x16.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kImageWidth = kScreenColumns * kCellWidth;  // 720
inline constexpr int kImageHeight = kScreenRows * kCellHeight;   // 400
inline constexpr std::size_t kBytesPerPixel = 4;                 // red, green, blue, alpha
// The cursor's scan lines in a 16-line cell, as the BIOS sets them for this mode.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

// Draws frames as the screen of a VGA card in text mode. The frame's loaded glyphs replace those
// of the card's font, so after the pointer glyph is loaded every code 64 shows the arrow. For the
// line-drawing codes C0h to DFh the ninth pixel column repeats the eighth; for all others it is
// background. The cursor, when shown, is a steady underline in the cell's foreground colour.
class Renderer {
 public:
  explicit Renderer(const Font& font = Font::codePage437()) : cardFont_(font), shownFont_(font) {}

  // The frame as 720x400 RGBA pixels, rows from the top, opaque. The same frame always gives
  // the same bytes; only the cells that differ from the previous frame are drawn again.
  const std::vector<std::uint8_t>& render(const Frame& frame);

  // Whether the last render changed any pixel.
  bool changed() const { return changed_; }

 private:
  void drawCell(int row, int column, const Cell& cell, bool cursor);

  Font cardFont_;
  Font shownFont_;
  std::vector<std::uint8_t> image_ =
      std::vector<std::uint8_t>(std::size_t{kImageWidth} * kImageHeight * kBytesPerPixel);
  ScreenCells shownCells_{};
  CursorView shownCursor_{};
  bool drawn_ = false;
  bool changed_ = false;
};

}  // namespace quorvel::host::text_mode
