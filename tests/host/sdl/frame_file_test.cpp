/*
 * Checks the text form of a frame and the file that holds it. One test fills a few cells, the
 * cursor and one glyph by hand, then reads frameText's result line by line. The other writes two
 * frames to one path and expects the text of the second alone.
 */
#include "host/sdl/frame_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temporary_folder.h"

namespace quorvel::host::sdl {
namespace {

TEST(FrameFile, WritesTheCursorTheLoadedGlyphsAndEveryCell) {
  Frame frame;
  frame.screen.at(1, 1) = Cell{'Q', 14, 7};
  frame.screen.at(25, 80) = Cell{0xC9, 15, 1};
  frame.cursor = CursorView{23, 13, true};
  frame.loadedGlyphs[64] = Glyph{0x80, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0xFF};

  std::istringstream text(frameText(frame));
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "quorvel frame");
  std::getline(text, line);
  EXPECT_EQ(line, "cursor 23 13 1");
  std::getline(text, line);
  EXPECT_EQ(line, "glyph 64 80C00000000000000000000000000CFF");
  std::getline(text, line);
  EXPECT_EQ(line.size(), 320U);
  // A cell is four hex digits: 'Q' is 51, colours 14 and 7 are E and 7. The untouched second cell
  // reads 2070, a space in colour 7 on 0.
  EXPECT_EQ(line.substr(0, 8), "51E72070");
  for (int row = 2; row <= 25; ++row) {
    std::getline(text, line);
  }
  // The loop leaves row 25 in line; its last cell starts at 79 * 4 = 316.
  EXPECT_EQ(line.substr(316), "C9F1");
  EXPECT_FALSE(std::getline(text, line)) << "nothing after the 25 rows";
}

TEST(FrameFile, ReplacesTheFileWhole) {
  const quorvel::testing::TemporaryFolder folder;
  const std::filesystem::path path = folder.path() / "frame.txt";
  Frame frame;
  writeFrameFile(path, frame);
  frame.screen.at(1, 1).character = 'x';
  writeFrameFile(path, frame);
  std::ifstream in(path);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, frameText(frame));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "frame.txt.new"));
}

}  // namespace
}  // namespace quorvel::host::sdl
