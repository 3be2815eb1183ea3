#include "host/terminal/text_output.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>

namespace quorvel::host::terminal {
namespace {

// Rows and columns count from 1, so text[0] lands in column 1. An empty string leaves its row as
// Frame created it.
Frame frameWith(std::initializer_list<std::string_view> rows, int cursorRow, int cursorColumn) {
  Frame frame;
  int row = 1;
  for (const std::string_view text : rows) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      frame.screen.at(row, static_cast<int>(at) + 1).character =
          static_cast<std::uint8_t>(text[at]);
    }
    ++row;
  }
  frame.cursor = CursorView{cursorRow, cursorColumn, false};
  return frame;
}

TEST(PlainTextRows, WriteTheRowsAboveTheCursorWithoutTrailingBlanks) {
  EXPECT_EQ(plainTextRows(frameWith({"Mousedriver not installed."}, 2, 1), true),
            "Mousedriver not installed.\n");
  EXPECT_EQ(plainTextRows(frameWith({"one   ", "", "  three"}, 4, 1), true), "one\n\n  three\n");
  EXPECT_EQ(plainTextRows(frameWith({}, 1, 1), true), "");
}

// The cursor in column 5 leaves columns 1 to 4, so "half typed" ends as "half".
TEST(PlainTextRows, TakeTheCursorsRowUpToTheCursor) {
  EXPECT_EQ(plainTextRows(frameWith({"done", "half typed"}, 2, 5), true), "done\nhalf\n");
}

TEST(EncodeCode, WritesUtf8OrAsciiLookAlikes) {
  EXPECT_EQ(encodeCode(0xC4, false, true), "\u2500");
  EXPECT_EQ(encodeCode(0x82, false, true), "\u00E9");
  EXPECT_EQ(encodeCode('@', false, true), "@");
  EXPECT_EQ(encodeCode('@', true, true), "\u2196");
  EXPECT_EQ(encodeCode(0, false, true), " ");

  // Held as a string because the next setlocale call may overwrite what the returned pointer
  // refers to.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_EQ(encodeCode(0xDA, false, false), "+");
  EXPECT_EQ(encodeCode(0xC4, false, false), "-");
  EXPECT_EQ(encodeCode(0x82, false, false), "e");
  EXPECT_EQ(encodeCode('@', true, false), "^");
  EXPECT_EQ(encodeCode('x', false, false), "x");
  std::setlocale(LC_CTYPE, previous.c_str());
}

}  // namespace
}  // namespace quorvel::host::terminal
