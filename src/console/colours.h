#pragma once

namespace quorvel::console {

// The standard text colours in use.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kGreen = 2;
inline constexpr int kRed = 4;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
}  // namespace colour

}  // namespace quorvel::console
