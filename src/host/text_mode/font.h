#pragma once

#include <array>

#include "host/screen.h"

namespace quorvel::host::text_mode {

// The 256 glyphs of the text mode's font block 0. It starts as the card's code page 437 font,
// and the font service writes into it as on a PC.
class Font {
 public:
  // The code page 437 font, made at build time from the system's 8x16 VGA console fonts.
  static const Font& codePage437();

  explicit Font(const std::array<Glyph, kFontGlyphs>& glyphs) : glyphs_(glyphs) {}

  const Glyph& glyph(std::uint8_t code) const { return glyphs_[code]; }
  void setGlyph(std::uint8_t code, const Glyph& glyph) { glyphs_[code] = glyph; }

 private:
  std::array<Glyph, kFontGlyphs> glyphs_;
};

}  // namespace quorvel::host::text_mode
