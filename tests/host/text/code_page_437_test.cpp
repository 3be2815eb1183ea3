/*
 * Checks the code page table in both directions, against a few known characters, and for the
 * column width that the C library gives its characters.
 */
#include "host/text/code_page_437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace quorvel::host::text {
namespace {

TEST(CodePage437, ShowsEveryCodeAsItsOwnCharacter) {
  std::set<char32_t> seen;
  // Code 0 is left out because it shows the same blank as code 32. Inserting both would fail the
  // uniqueness check, and a blank can lead back to one code only.
  for (std::size_t code = 1; code < kCodePage437.size(); ++code) {
    EXPECT_TRUE(seen.insert(kCodePage437[code]).second) << "code " << code;
    EXPECT_EQ(codeForCharacter(kCodePage437[code]), code) << "code " << code;
  }
  EXPECT_EQ(kCodePage437[0], U' ');
  EXPECT_FALSE(codeForCharacter(U'\u20AC').has_value());
}

TEST(CodePage437, KnowsTheGlyphsOfTheControlCodesAndTheBoxes) {
  const std::pair<int, char32_t> anchors[] = {
      {1, U'\u263A'},   {3, U'\u2665'},   {13, U'\u266A'},  {24, U'\u2191'},  {31, U'\u25BC'},
      {127, U'\u2302'}, {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'},
      {218, U'\u250C'}, {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& [code, character] : anchors) {
    EXPECT_EQ(kCodePage437[static_cast<std::size_t>(code)], character) << "code " << code;
  }
}

TEST(CodePage437, TakesOneColumnPerCharacterInAUtf8Terminal) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  // wcwidth follows LC_CTYPE, and in the plain "C" locale it may report -1 for characters outside
  // ASCII.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // Code 0 can be included here since the table holds a space for it; a real NUL would have width
  // 0.
  for (std::size_t code = 0; code < kCodePage437.size(); ++code) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(kCodePage437[code])), 1) << "code " << code;
  }
  EXPECT_EQ(wcwidth(static_cast<wchar_t>(kPointerArrow)), 1);
  std::setlocale(LC_CTYPE, previous.c_str());
}

}  // namespace
}  // namespace quorvel::host::text
