#pragma once

#include <cstdint>
#include <string>

#include <string_view>

#include "host/screen.h"
#include "host/terminal/frame_encoder.h"

namespace quorvel::host::terminal {

// The code as the locale writes it: UTF-8, or in another locale the character where the locale
// has it and a plain ASCII look-alike where it does not.
std::string encodeCode(std::uint8_t code, bool pointerGlyphLoaded, bool utf8);

// What a run that never took the screen leaves in the terminal: the rows it wrote, from row 1 to
// the cursor, as plain lines without trailing blanks, so the text appears where the shell's
// cursor stood.
std::string plainTextRows(const Frame& frame, bool utf8);

bool localeIsUtf8();

// Every code's glyph for the encoder: UTF-8, or in another locale the character where the locale
// has it, else the terminal's line-drawing set where `lineDrawingMap` (terminfo's acsc: pairs of
// a VT100 key and the terminal's own) has the key, else the ASCII look-alike.
GlyphTable makeGlyphTable(bool utf8, std::string_view lineDrawingMap);

}  // namespace quorvel::host::terminal
