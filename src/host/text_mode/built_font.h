#pragma once

#include <array>

#include "host/screen.h"

namespace quorvel::host::text_mode {

// Written by the build from the console fonts (font_builder.cpp).
extern const std::array<Glyph, kFontGlyphs> kBuiltCodePage437Glyphs;

}  // namespace quorvel::host::text_mode
