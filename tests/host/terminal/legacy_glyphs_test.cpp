/*
 * Checks the table that gives each legacy character code an ASCII fallback and, where one exists,
 * a line-drawing character.
 */
#include "host/terminal/legacy_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quorvel::host::terminal {
namespace {

TEST(LegacyGlyphs, FallBackToPrintableAsciiAndTheLineDrawingSet) {
  for (std::size_t code = 0; code < kLegacyGlyphs.size(); ++code) {
    EXPECT_GE(kLegacyGlyphs[code].ascii, ' ') << "code " << code;
    EXPECT_LE(kLegacyGlyphs[code].ascii, '~') << "code " << code;
  }
  // Every single and double line of the box-drawing range has a line-drawing character.
  const std::string lines = "jklmnqtuvwx";
  // An entry without a line-drawing character holds 0, which is not in the list, so a gap in this
  // range fails too.
  for (std::size_t code = 179; code <= 218; ++code) {
    EXPECT_NE(lines.find(kLegacyGlyphs[code].lineDrawing), std::string::npos) << "code " << code;
  }
  // Single and double lines share one character: 179 and 186 are both x, the vertical bar of the
  // VT100 line-drawing set.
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
