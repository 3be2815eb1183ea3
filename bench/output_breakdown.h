#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::bench {

// What the bytes sent to a terminal went on: characters shown, colour changes, cursor moves,
// erasing, and everything else (modes, character set selection).
struct OutputBreakdown {
  std::size_t text = 0;
  std::size_t colour = 0;
  std::size_t cursor = 0;
  std::size_t erase = 0;
  std::size_t other = 0;

  OutputBreakdown& operator+=(const OutputBreakdown& more) {
    text += more.text;
    colour += more.colour;
    cursor += more.cursor;
    erase += more.erase;
    other += more.other;
    return *this;
  }
};

inline OutputBreakdown breakDown(std::string_view bytes) {
  OutputBreakdown kinds;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes[at] == '\r' || bytes[at] == '\n' || bytes[at] == '\b') {
      ++kinds.cursor;
      ++at;
      continue;
    }
    if (bytes[at] != '\x1B') {
      ++kinds.text;
      ++at;
      continue;
    }
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      // Two-byte escapes and character set selections such as ESC ( B.
      const std::size_t length = at + 2 < bytes.size() && bytes[at + 1] == '(' ? 3 : 2;
      kinds.other += length;
      at += length;
      continue;
    }
    std::size_t end = at + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
      ++end;
    }
    const char final = end < bytes.size() ? bytes[end] : '\0';
    const std::size_t length = end + 1 - at;
    switch (final) {
      case 'm':
        kinds.colour += length;
        break;
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'G':
      case 'H':
      case 'd':
        kinds.cursor += length;
        break;
      case 'J':
      case 'K':
      case 'X':
        kinds.erase += length;
        break;
      default:
        kinds.other += length;
        break;
    }
    at = end + 1;
  }
  return kinds;
}

}  // namespace quorvel::bench
