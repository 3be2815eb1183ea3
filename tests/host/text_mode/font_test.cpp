/*
 * Checks the built-in code page 437 font for blank and repeated glyphs, then compares samples with
 * the console's own font files. psfGlyph unpacks such a file and looks a character up in its
 * Unicode table. The comparison needs those files in the directory that QUORVEL_CONSOLE_FONTS_DIR
 * names.
 */
#include "host/text_mode/font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <set>
#include <string>
#include <vector>

namespace quorvel::host::text_mode {
namespace {

// Read here on its own, so the table is checked against the fonts and not against its builder:
// the glyph that a PSF 1 font's Unicode table gives for a character.
std::optional<Glyph> psfGlyph(const std::string& name, char32_t character) {
  const std::string path = std::string(QUORVEL_CONSOLE_FONTS_DIR) + "/" + name + ".psf.gz";
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[4096];
  // gzread returns 0 at the end and a negative number on an error, so either one ends the loop.
  for (int got = 0; (got = gzread(file, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  gzclose(file);
  // at() throws when the index is past the end, so a truncated file fails the test instead of
  // reading stray memory.
  const auto byte = [&](std::size_t at) -> unsigned {
    return static_cast<unsigned char>(bytes.at(at));
  };
  EXPECT_EQ(byte(0), 0x36);
  EXPECT_EQ(byte(1), 0x04);
  EXPECT_EQ(byte(3), 16);
  const std::size_t glyphs = (byte(2) & 1) != 0 ? 512 : 256;
  // The Unicode table follows the 4-byte header and 16 bytes per glyph: with 256 glyphs it starts
  // at 4 + 256 * 16 = 4100.
  std::size_t at = 4 + glyphs * 16;
  for (std::size_t index = 0; index < glyphs; ++index) {
    bool found = false;
    bool sequence = false;
    // Each glyph has a list of little-endian 16-bit words ending in 0xFFFF. After 0xFFFE come
    // sequences of combined characters, whose parts must not count as matches. The whole list is
    // read even after a match, so that the step past 0xFFFF reaches the next glyph's list.
    for (unsigned word = 0; (word = byte(at) | byte(at + 1) << 8) != 0xFFFF; at += 2) {
      sequence = sequence || word == 0xFFFE;
      found = found || (!sequence && word == character);
    }
    at += 2;
    if (found) {
      Glyph glyph{};
      for (std::size_t line = 0; line < 16; ++line) {
        glyph[line] = static_cast<std::uint8_t>(byte(4 + index * 16 + line));
      }
      return glyph;
    }
  }
  return std::nullopt;
}

bool blank(const Glyph& glyph) {
  return glyph == Glyph{};
}

TEST(CodePage437Font, GivesEveryCodeItsGlyphAndOnlyTheBlanksAreEmpty) {
  const Font& font = Font::codePage437();
  std::set<Glyph> shapes;
  for (int code = 0; code < kFontGlyphs; ++code) {
    const Glyph& glyph = font.glyph(static_cast<std::uint8_t>(code));
    // These three codes share the empty shape, so they stay out of the set that detects repeated
    // glyphs.
    const bool isBlank = code == 0 || code == ' ' || code == 0xFF;
    EXPECT_EQ(blank(glyph), isBlank) << "code " << code;
    if (!isBlank) {
      EXPECT_TRUE(shapes.insert(glyph).second) << "code " << code << " repeats another glyph";
    }
  }
}

TEST(CodePage437Font, MatchesTheConsoleFonts) {
  struct Case {
    std::uint8_t code;
    char32_t character;
    const char* font;
  };
  const Case cases[] = {
      {0xDA, U'\u250C', "FullGreek-VGA16"},                                        // ┌
      {'A', U'A', "FullGreek-VGA16"},       {0xDB, U'\u2588', "FullGreek-VGA16"},  // █
      {0xE0, U'\u03B1', "FullGreek-VGA16"},                                        // α
      {0x86, U'\u00E5', "Uni2-VGA16"},       // å: not in the first font
      {0x10, U'\u25B6', "FullGreek-VGA16"},  // ►, drawn there as ▶
      {0x11, U'\u25C0', "FullGreek-VGA16"},  // ◄, drawn there as ◀
  };
  for (const Case& test : cases) {
    const auto expected = psfGlyph(test.font, test.character);
    // This has to stop the test, because the next line dereferences the optional.
    ASSERT_TRUE(expected.has_value()) << test.font << " lacks code " << int{test.code};
    EXPECT_EQ(Font::codePage437().glyph(test.code), *expected) << "code " << int{test.code};
  }
  EXPECT_FALSE(psfGlyph("FullGreek-VGA16", U'\u00E5').has_value())
      << "the first font has å after all, so the second font's case shows nothing";
}

}  // namespace
}  // namespace quorvel::host::text_mode
