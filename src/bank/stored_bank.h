#pragma once

#include <string_view>

#include "host/screen.h"

namespace quorvel::bank {

// The item text of the question bank, built into the program from bank_items.txt: the quiz
// reads no file at run time.
std::string_view storedBankText();

// The stored bank opens with the pointer's glyph, one number for each of its rows, before the
// first question.
inline constexpr int kPointerGlyphNumbers = host::kGlyphRows;

}  // namespace quorvel::bank
