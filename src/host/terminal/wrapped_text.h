#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::host::terminal {

// The text in lines of at most `width` characters, broken at blanks; only a word longer than a
// whole line is cut. The blanks where a line breaks are dropped.
std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width);

}  // namespace quorvel::host::terminal
