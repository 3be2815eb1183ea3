/*
 * Checks that UTF-8 encoding and decoding undo each other, and how damaged or unfinished input is
 * reported and skipped.
 */
#include "host/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/text/code_page_437.h"

namespace quorvel::host::text {
namespace {

TEST(Utf8, EncodesAndDecodesEveryLength) {
  std::string bytes;
  // The table supplies characters of one, two and three bytes; the emoji adds the four-byte
  // length.
  std::vector<char32_t> points(kCodePage437.begin(), kCodePage437.end());
  points.push_back(U'\U0001F600');
  for (const char32_t point : points) {
    appendUtf8(bytes, point);
  }
  EXPECT_EQ(codePoints(bytes), points);
  std::string emoji;
  appendUtf8(emoji, U'\U0001F600');
  // 0x1F600 splits into the bit groups 000, 011111, 011000 and 000000, which the lead F0 and the
  // followers 9F, 98 and 80 carry.
  EXPECT_EQ(emoji, "\xF0\x9F\x98\x80");
}

TEST(Utf8, TellsWholeCutAndBrokenCharactersApart) {
  using Read = Utf8Character::Read;
  // For cut and broken input the point is 0 and the length covers only the bytes that belong
  // together: E2 94 followed by "a" gives 2, so the "a" can still be read as a character.
  struct Case {
    const char* name;
    std::string bytes;
    Read read;
    char32_t point;
    std::size_t length;
  };
  const Case cases[] = {
      {"ASCII", "a", Read::whole, U'a', 1},
      {"two bytes", "\xC3\xA9", Read::whole, U'\u00E9', 2},
      {"three bytes", "\xE2\x94\x80x", Read::whole, U'\u2500', 3},
      {"cut after the lead", "\xE2", Read::cut, 0, 1},
      {"cut after a follower", "\xE2\x94", Read::cut, 0, 2},
      {"a follower missing",
       "\xE2"
       "a",
       Read::broken, 0, 1},
      {"the second follower missing",
       "\xE2\x94"
       "a",
       Read::broken, 0, 2},
      {"a lone follower", "\x80", Read::broken, 0, 1},
      {"an overlong lead", "\xC0\xAF", Read::broken, 0, 1},
      {"a lead beyond U+10FFFF", "\xF5\x80\x80\x80", Read::broken, 0, 1},
  };
  for (const Case& test : cases) {
    const Utf8Character character = firstCharacter(test.bytes);
    EXPECT_EQ(character.read, test.read) << test.name;
    EXPECT_EQ(character.point, test.point) << test.name;
    EXPECT_EQ(character.length, test.length) << test.name;
  }
  // The broken E2 is dropped without losing the "b", and the cut E2 94 at the end adds nothing.
  // The literal is split because "\xE2b" would be read as one longer hex escape.
  EXPECT_EQ(codePoints("a\xE2"
                       "b\xC3\xA9\xE2\x94"),
            (std::vector<char32_t>{U'a', U'b', U'\u00E9'}));
}

}  // namespace
}  // namespace quorvel::host::text
