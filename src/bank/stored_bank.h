#pragma once

#include <string_view>

namespace quorvel::bank {

// The item text of the question bank, built into the program from bank_items.txt: the quiz
// reads no file at run time.
std::string_view storedBankText();

}  // namespace quorvel::bank
