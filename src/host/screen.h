#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quorvel::host {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// The font of the text mode: 256 glyphs of 16 rows of 8 pixels, bit 7 the leftmost pixel.
inline constexpr int kFontGlyphs = 256;
inline constexpr int kGlyphRows = 16;
using Glyph = std::array<std::uint8_t, kGlyphRows>;

// The code whose glyph start-up replaces with the mouse pointer's arrow.
inline constexpr std::uint8_t kPointerCharacter = 64;

// One character cell of the colour text screen: a code page 437 code and its two colours
// (0 to 15 for the foreground, 0 to 7 for the background).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;

  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenCells {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};

  // Rows and columns count from 1, as on the screen.
  Cell& at(int row, int column) { return cells[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells[index(row, column)]; }

  friend bool operator==(const ScreenCells&, const ScreenCells&) = default;

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
};

struct CursorView {
  int row = 1;
  int column = 1;
  bool visible = false;  // shown only while the program reads a line
};

// What a host shows: the screen with the mouse pointer already drawn into its cell.
struct Frame {
  ScreenCells screen;
  CursorView cursor;
  // The program waits for a typed line or key: a host without a keyboard offers keys then.
  bool keysWanted = false;
  // The glyphs that the font service has written, by code; the others are the card's own.
  std::array<std::optional<Glyph>, kFontGlyphs> loadedGlyphs{};

  // Code 64 is shown as the pointer's arrow once its glyph has been loaded into the font.
  bool pointerGlyphLoaded() const { return loadedGlyphs[kPointerCharacter].has_value(); }
};

}  // namespace quorvel::host
