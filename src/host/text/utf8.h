#pragma once

#include <string_view>
#include <vector>

namespace quorvel::host::text {

// The code points of UTF-8 text, as the window and the page receive typed text; the bytes of a
// broken sequence are skipped.
inline std::vector<char32_t> codePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned lead = byte(at);
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    if (length == 0) {
      ++at;
      continue;
    }
    char32_t point = length == 1 ? lead : lead & (0x7FU >> length);
    std::size_t taken = 1;
    for (; taken < length && at + taken < text.size() && (byte(at + taken) & 0xC0) == 0x80;
         ++taken) {
      point = (point << 6) | (byte(at + taken) & 0x3FU);
    }
    if (taken == length) {
      points.push_back(point);
    }
    at += taken;
  }
  return points;
}

}  // namespace quorvel::host::text
