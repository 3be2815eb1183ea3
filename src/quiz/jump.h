#pragma once

#include <string_view>

namespace quorvel::quiz {

// The typed text read as a decimal number (blanks, sign, digits, point, exponent, as far as they
// form one; no number gives 0), taken to the nearest whole number with a half to the even one.
double jumpNumber(std::string_view jumpText);

}  // namespace quorvel::quiz
