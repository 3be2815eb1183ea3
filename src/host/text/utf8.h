#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::host::text {

// The one UTF-8 codec of the program: the terminal's output and input, the print queue's text,
// and what the window and the page receive as typed text.

inline void appendUtf8(std::string& out, char32_t character) {
  const auto value = static_cast<std::uint32_t>(character);
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | value >> 6);
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | value >> 12);
    out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | value >> 18);
    out += static_cast<char>(0x80 | (value >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

// The first character of some UTF-8 bytes.
struct Utf8Character {
  enum class Read : std::uint8_t {
    whole,   // `point` is the character, `length` bytes long
    cut,     // the bytes end inside it: all `length` of them may start a character yet
    broken,  // not a character: the first `length` bytes are to be skipped
  };
  Read read = Read::broken;
  char32_t point = 0;
  std::size_t length = 1;
};

inline Utf8Character firstCharacter(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
  const std::uint8_t lead = byte(0);
  // The leads that overlong forms and code points beyond U+10FFFF would need are refused.
  const std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0) {
    return {};
  }
  constexpr std::array<std::uint8_t, 5> kLeadMasks{0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t point = lead & kLeadMasks[length];
  for (std::size_t at = 1; at < length; ++at) {
    if (at >= bytes.size()) {
      return {Utf8Character::Read::cut, 0, at};
    }
    if ((byte(at) & 0xC0) != 0x80) {
      return {Utf8Character::Read::broken, 0, at};
    }
    point = point << 6 | (byte(at) & 0x3FU);
  }
  return {Utf8Character::Read::whole, point, length};
}

// The code points of UTF-8 text, as the window and the page receive typed text; the bytes of a
// broken sequence are skipped.
inline std::vector<char32_t> codePoints(std::string_view text) {
  std::vector<char32_t> points;
  while (!text.empty()) {
    const Utf8Character character = firstCharacter(text);
    if (character.read == Utf8Character::Read::whole) {
      points.push_back(character.point);
    }
    text.remove_prefix(character.length);
  }
  return points;
}

}  // namespace quorvel::host::text
