#pragma once

#include <cstdint>
#include <string>

#include "host/screen.h"

namespace quorvel::host::terminal {

// The code as the locale writes it: UTF-8, or in another locale the character where the locale
// has it and a plain ASCII look-alike where it does not.
std::string encodeCode(std::uint8_t code, bool pointerGlyphLoaded, bool utf8);

// What a run that never took the screen leaves in the terminal: the rows it wrote, from row 1 to
// the cursor, as plain lines without trailing blanks, so the text appears where the shell's
// cursor stood.
std::string plainTextRows(const Frame& frame, bool utf8);

bool localeIsUtf8();

}  // namespace quorvel::host::terminal
