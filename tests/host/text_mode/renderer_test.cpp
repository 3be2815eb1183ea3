/*
 * Checks how a text-mode frame becomes RGBA pixels: colours, the ninth column of a cell, loaded
 * glyphs, the pointer cell, the cursor and the reuse of one renderer for several frames. A test
 * builds a frame, often with frameOf, renders it and reads single pixels through pixelAt or whole
 * cells through cellPicture. Fonts from fontWithLine8 keep the expected pixels known without real
 * letter shapes. Screen positions count from 1, while pixels, glyph lines and dots count from 0,
 * so a cell's first pixel is at ((column - 1) * 9, (row - 1) * 16).
 */
#include "host/text_mode/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/mouse.h"
#include "ui/pc_services.h"

namespace quorvel::host::text_mode {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;
constexpr std::uint32_t kBrightWhite = 0xFFFFFF;

// One byte for each line from the top, with the highest bit leftmost: 216 is 11011000 in binary
// and shows as XX.XX followed by blanks.
constexpr Glyph kArrow{128, 192, 192, 224, 240, 240, 248, 252, 252, 254, 255, 252, 216, 24, 12, 12};

// The arrow's cell as the card shows it: code 64 is no line-drawing code, so the ninth column
// is background.
constexpr std::string_view kArrowCell[kCellHeight] = {
    "X........", "XX.......", "XX.......", "XXX......", "XXXX.....", "XXXX.....",
    "XXXXX....", "XXXXXX...", "XXXXXX...", "XXXXXXX..", "XXXXXXXX.", "XXXXXX...",
    "XX.XX....", "...XX....", "....XX...", "....XX...",
};

// A font whose every glyph is blank but for line 8, which `line8` sets for all codes.
Font fontWithLine8(std::uint8_t line8) {
  std::array<Glyph, kFontGlyphs> glyphs{};
  for (Glyph& glyph : glyphs) {
    glyph[8] = line8;
  }
  return Font(glyphs);
}

// x and y count from 0 and must lie inside the image. Pixel (8, 8) starts at byte (8 * 720 + 8) *
// 4 = 23072; red, green and blue are packed as 0xRRGGBB to compare with the colour constants.
std::uint32_t pixelAt(const std::vector<std::uint8_t>& image, int x, int y) {
  const std::size_t at =
      (static_cast<std::size_t>(y) * kImageWidth + static_cast<std::size_t>(x)) * kBytesPerPixel;
  EXPECT_EQ(image[at + 3], 0xFF) << "every pixel is opaque";
  return std::uint32_t{image[at]} << 16 | std::uint32_t{image[at + 1]} << 8 | image[at + 2];
}

// The cell (rows and columns from 1) as a picture: 'X' where the pixel is `lit`, '.' where it is
// `unlit`, '?' for any other colour.
std::vector<std::string> cellPicture(const std::vector<std::uint8_t>& image, int row, int column,
                                     std::uint32_t lit, std::uint32_t unlit) {
  std::vector<std::string> picture;
  for (int line = 0; line < kCellHeight; ++line) {
    std::string text;
    for (int dot = 0; dot < kCellWidth; ++dot) {
      const std::uint32_t colour =
          pixelAt(image, (column - 1) * kCellWidth + dot, (row - 1) * kCellHeight + line);
      text += colour == lit ? 'X' : colour == unlit ? '.' : '?';
    }
    picture.push_back(text);
  }
  return picture;
}

std::vector<std::string> picture(const std::string_view (&lines)[kCellHeight]) {
  return {std::begin(lines), std::end(lines)};
}

Frame frameOf(std::uint8_t character, std::uint8_t foreground, std::uint8_t background) {
  Frame frame;
  for (Cell& cell : frame.screen.cells) {
    cell = Cell{character, foreground, background};
  }
  return frame;
}

TEST(Renderer, MakesA720By400RgbaImage) {
  Renderer renderer;
  EXPECT_EQ(renderer.render(Frame{}).size(), std::size_t{720} * 400 * 4);
}

TEST(Renderer, ShowsTheSixteenVgaColours) {
  constexpr std::uint32_t kExpected[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  Renderer renderer(fontWithLine8(0xFF));
  Frame frame;
  for (int colour = 0; colour < 16; ++colour) {
    const auto dos = static_cast<std::uint8_t>(colour);
    frame.screen.at(1, colour + 1) = Cell{'A', dos, 0};
    // Backgrounds run from 0 to 7 here, so columns 9 to 16 repeat the first eight.
    frame.screen.at(2, colour + 1) = Cell{'A', 15, static_cast<std::uint8_t>(colour & 7)};
  }
  const auto& image = renderer.render(frame);
  for (int colour = 0; colour < 16; ++colour) {
    const int x = colour * kCellWidth + 3;
    EXPECT_EQ(pixelAt(image, x, 8), kExpected[colour]) << "foreground " << colour;
    EXPECT_EQ(pixelAt(image, x, kCellHeight + 2), kExpected[colour & 7])
        << "background " << (colour & 7);
  }
}

TEST(Renderer, RepeatsTheEighthColumnOnlyForTheLineDrawingCodes) {
  struct Case {
    std::uint8_t code;
    std::uint8_t line8;
    bool ninthLit;
  };
  // Codes 0xC0 and 0xDF are the ends of the range that repeats, and 0xBF and 0xE0 lie just outside
  // it. 0xFE leaves the eighth column blank, so even 0xC4 has nothing to repeat.
  const Case cases[] = {
      {0xC0, 0x01, true},  {0xC4, 0xFF, true},  {0xDF, 0x01, true}, {0xC4, 0xFE, false},
      {0xBF, 0x01, false}, {0xE0, 0x01, false}, {'A', 0xFF, false}, {0xB3, 0xFF, false},
  };
  for (const Case& test : cases) {
    Renderer renderer(fontWithLine8(test.line8));
    const auto& image = renderer.render(frameOf(test.code, 15, 0));
    const std::uint32_t ninth = pixelAt(image, 8, 8);
    EXPECT_EQ(ninth, test.ninthLit ? kBrightWhite : kBlack)
        << "code " << int{test.code} << " line " << int{test.line8};
    EXPECT_EQ(pixelAt(image, 8, 7), kBlack) << "the other lines stay blank";
  }
}

TEST(Renderer, JoinsABoxLineAcrossCellsButNotAnUnderscore) {
  const Font& font = Font::codePage437();
  Renderer renderer(font);
  Frame frame = frameOf(' ', 15, 0);
  frame.screen.at(1, 1) = Cell{0xC4, 15, 0};  // ─
  frame.screen.at(1, 2) = Cell{0xC4, 15, 0};
  frame.screen.at(2, 1) = Cell{'_', 15, 0};
  frame.screen.at(2, 2) = Cell{'_', 15, 0};
  const auto& image = renderer.render(frame);
  int joinedLines = 0;
  int underscoreLines = 0;
  for (int line = 0; line < kCellHeight; ++line) {
    const auto at = static_cast<std::size_t>(line);
    // The lowest bit of a glyph line is its eighth column, the one the ninth copies for 0xC4.
    const bool boxLit = (font.glyph(0xC4)[at] & 1) != 0;
    joinedLines += boxLit ? 1 : 0;
    underscoreLines += (font.glyph('_')[at] & 1) != 0 ? 1 : 0;
    EXPECT_EQ(pixelAt(image, 8, line), boxLit ? kBrightWhite : kBlack) << "line " << line;
    EXPECT_EQ(pixelAt(image, 8, kCellHeight + line), kBlack) << "underscore line " << line;
  }
  // Without these two counts the loop would also pass for a font whose line and underscore stop
  // short of the eighth column.
  EXPECT_GT(joinedLines, 0);
  EXPECT_GT(underscoreLines, 0) << "the underscore reaches its eighth column";
}

TEST(Renderer, ShowsTheLoadedGlyphInEveryCellOfItsCode) {
  const Font& font = Font::codePage437();
  Renderer renderer(font);
  Frame frame = frameOf(' ', 0, 7);
  frame.screen.at(3, 10) = Cell{'@', 0, 7};
  frame.screen.at(20, 70) = Cell{'@', 0, 7};

  auto before = cellPicture(renderer.render(frame), 3, 10, kBlack, kLightGrey);
  for (int line = 0; line < kCellHeight; ++line) {
    for (int dot = 0; dot < 8; ++dot) {
      const bool lit = (font.glyph('@')[static_cast<std::size_t>(line)] >> (7 - dot) & 1) != 0;
      EXPECT_EQ(before[static_cast<std::size_t>(line)][static_cast<std::size_t>(dot)],
                lit ? 'X' : '.');
    }
  }
  // Shows that the later match comes from the loaded glyph and not from the font's own shape.
  EXPECT_NE(before, picture(kArrowCell));

  frame.loadedGlyphs[kPointerCharacter] = kArrow;
  const auto& image = renderer.render(frame);
  EXPECT_EQ(cellPicture(image, 3, 10, kBlack, kLightGrey), picture(kArrowCell));
  EXPECT_EQ(cellPicture(image, 20, 70, kBlack, kLightGrey), picture(kArrowCell));
}

TEST(Renderer, DrawsThePointerCellBrightWhiteOnLightGrey) {
  ui::PcServices services{true};
  ui::Mouse mouse{services};
  ASSERT_TRUE(mouse.mouseReset());
  mouse.loadPointerGlyph(kArrow);
  mouse.setTextPointer();
  mouse.mouseShow();
  services.deliverMouse({MouseAction::motion, 5, 12});
  Frame frame = frameOf('A', 4, 1);  // red on blue: the screen mask of 0 drops it all
  // The services write the pointer into the frame itself, so the renderer needs nothing but the
  // frame to draw it.
  services.drawInto(frame);

  Renderer renderer;
  const auto& image = renderer.render(frame);
  EXPECT_EQ(cellPicture(image, 5, 12, kBrightWhite, kLightGrey), picture(kArrowCell));
  // x = 108 and y = 64 are the first dot of row 5, column 13, where 'A' is blank and the blue
  // background shows.
  EXPECT_EQ(pixelAt(image, 12 * kCellWidth, 4 * kCellHeight), 0x0000AA) << "its neighbour";
}

TEST(Renderer, UnderlinesTheCursorCellWhileShown) {
  // A blank font leaves the cursor as the only source of lit dots. Its two lines take the cell's
  // foreground, 14, and cross all nine columns, the ninth included.
  Renderer renderer(fontWithLine8(0));
  Frame frame = frameOf(' ', 14, 1);
  frame.cursor = CursorView{2, 3, true};
  auto shown = cellPicture(renderer.render(frame), 2, 3, 0xFFFF55, 0x0000AA);
  for (int line = 0; line < kCellHeight; ++line) {
    const bool underline = line == 13 || line == 14;
    EXPECT_EQ(shown[static_cast<std::size_t>(line)], underline ? "XXXXXXXXX" : ".........")
        << "line " << line;
  }
  frame.cursor.visible = false;
  shown = cellPicture(renderer.render(frame), 2, 3, 0xFFFF55, 0x0000AA);
  EXPECT_EQ(shown[13], ".........");
}

TEST(Renderer, GivesTheSameBytesForTheSameFrameWhateverCameBefore) {
  Frame first = frameOf(0xC9, 15, 7);
  first.screen.at(12, 40) = Cell{'@', 0, 7};
  Frame second = first;
  second.screen.at(1, 1) = Cell{'x', 2, 4};
  second.screen.at(12, 41) = Cell{'@', 9, 0};
  second.loadedGlyphs[kPointerCharacter] = kArrow;
  second.cursor = CursorView{25, 80, true};

  // A copy, kept until the last check, in which the reused renderer must return to exactly these
  // bytes after drawing another frame.
  const std::vector<std::uint8_t> fresh = Renderer().render(first);
  Renderer renderer;
  renderer.render(first);
  EXPECT_TRUE(renderer.changed()) << "the first frame draws everything";
  renderer.render(first);
  EXPECT_FALSE(renderer.changed());
  const std::vector<std::uint8_t> secondImage = renderer.render(second);
  EXPECT_TRUE(renderer.changed());
  EXPECT_EQ(secondImage, Renderer().render(second));
  EXPECT_EQ(renderer.render(first), fresh);
}

TEST(Renderer, RedrawsTheCellsOfACodeWhoseGlyphAloneChanged) {
  Renderer renderer(fontWithLine8(0));
  Frame frame = frameOf('@', 15, 0);
  renderer.render(frame);
  // Sets the top line alone, as the remaining bytes are zero. The cells stay the same, so a
  // renderer comparing only cells would miss the change.
  frame.loadedGlyphs[kPointerCharacter] = Glyph{0xFF};
  const auto& image = renderer.render(frame);
  EXPECT_TRUE(renderer.changed());
  // 719 - 8 = 711 is 79 * 9 and 384 is 24 * 16, the first dot of the cell at row 25, column 80.
  EXPECT_EQ(pixelAt(image, 719 - 8, 384), kBrightWhite) << "the last cell's top line";
  EXPECT_EQ(pixelAt(image, 719, 384), kBlack) << "its ninth column";
}

}  // namespace
}  // namespace quorvel::host::text_mode
