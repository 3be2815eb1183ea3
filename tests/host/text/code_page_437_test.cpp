#include "host/text/code_page_437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

#include "host/terminal/legacy_glyphs.h"

namespace quorvel::host::terminal {

using text::codeForCharacter;
using text::kCodePage437;
using text::kPointerArrow;

namespace {

TEST(CodePage437, ShowsEveryCodeAsItsOwnCharacter) {
  std::set<char32_t> seen;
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
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (std::size_t code = 0; code < kCodePage437.size(); ++code) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(kCodePage437[code])), 1) << "code " << code;
  }
  EXPECT_EQ(wcwidth(static_cast<wchar_t>(kPointerArrow)), 1);
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(LegacyGlyphs, FallBackToPrintableAsciiAndTheLineDrawingSet) {
  for (std::size_t code = 0; code < kLegacyGlyphs.size(); ++code) {
    EXPECT_GE(kLegacyGlyphs[code].ascii, ' ') << "code " << code;
    EXPECT_LE(kLegacyGlyphs[code].ascii, '~') << "code " << code;
  }
  // Every single and double line of the box-drawing range has a line-drawing character.
  const std::string lines = "jklmnqtuvwx";
  for (std::size_t code = 179; code <= 218; ++code) {
    EXPECT_NE(lines.find(kLegacyGlyphs[code].lineDrawing), std::string::npos) << "code " << code;
  }
  const std::pair<int, char> anchors[] = {{179, 'x'}, {186, 'x'}, {196, 'q'}, {205, 'q'},
                                          {201, 'l'}, {187, 'k'}, {200, 'm'}, {188, 'j'},
                                          {197, 'n'}, {206, 'n'}, {195, 't'}, {180, 'u'}};
  for (const auto& [code, key] : anchors) {
    EXPECT_EQ(kLegacyGlyphs[static_cast<std::size_t>(code)].lineDrawing, key) << "code " << code;
  }
  EXPECT_EQ(kLegacyGlyphs[130].ascii, 'e');
  EXPECT_EQ(kLegacyGlyphs[196].ascii, '-');
  EXPECT_EQ(kLegacyGlyphs[179].ascii, '|');
  EXPECT_EQ(kLegacyGlyphs['A'].ascii, 'A');
  EXPECT_EQ(kLegacyGlyphs['A'].lineDrawing, 0);
}

}  // namespace
}  // namespace quorvel::host::terminal
