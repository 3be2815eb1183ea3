#pragma once

#include <filesystem>
#include <string>

#include "host/screen.h"

namespace quorvel::host::sdl {

// A frame as text, for tests to read what the window was given: a first line "quorvel frame",
// "cursor ROW COLUMN VISIBLE", one "glyph CODE BYTES" line for each loaded glyph (two hex digits
// a byte), then 25 rows of 80 cells, each cell four hex digits: the code, the foreground and
// the background.
std::string frameText(const Frame& frame);

// Replaces the file at once, so that a reader never sees half a frame.
void writeFrameFile(const std::filesystem::path& path, const Frame& frame);

}  // namespace quorvel::host::sdl
