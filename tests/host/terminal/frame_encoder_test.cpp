/*
 * Checks the bytes FrameEncoder sends to turn what the terminal shows into the next frame. Some
 * tests compare the bytes with exact strings; others collect each update and run the whole series
 * through the pyte terminal emulator in Python, then compare its screen with the frame. The
 * encoder remembers what it drew last, so a test sets the size, encodes a first frame, and then
 * looks at what later changes send. The replay tests are skipped where pyte can't be imported.
 */
#include "host/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/text_output.h"

namespace quorvel::host::terminal {
namespace {

constexpr const char* kReplayScript = QUORVEL_REPLAY_SCRIPT;
constexpr const char* kPython = "/usr/bin/python3";
// A cell with this code is an ordinary '@' until the pointer's glyph is loaded; then it is shown
// as an arrow.
constexpr std::uint8_t kPointerCode = 64;

// The codes of an xterm as its terminfo entry has them.
TerminalCodes xtermCodes(ColourDepth depth) {
  // The depth is the one thing that varies between tests. The strings must stay as they are, since
  // expected bytes further down repeat several of them.
  TerminalCodes codes;
  codes.colours = ColourPlan{depth, false};
  codes.glyphs = makeGlyphTable(true, "");
  codes.clearScreen = "\x1B[H\x1B[2J";
  codes.plain = "\x1B(B\x1B[m";
  codes.bold = "\x1B[1m";
  codes.reverse = "\x1B[7m";
  codes.hideCursor = "\x1B[?25l";
  codes.showCursor = "\x1B[?12l\x1B[?25h";
  codes.erasesInColour = true;
  return codes;
}

// The quiz's kind of screen: black on light grey, a yellow heading, a bright white word, a box.
Frame quizLikeFrame() {
  Frame frame;
  for (Cell& cell : frame.screen.cells) {
    cell = Cell{' ', 0, 7};
  }
  // The column is a copy that moves on with each character; the background is always 7, so later
  // updates can leave it unsent.
  const auto write = [&frame](int row, int column, std::string_view text, std::uint8_t colour) {
    for (const char character : text) {
      frame.screen.at(row, column++) = Cell{static_cast<std::uint8_t>(character), colour, 7};
    }
  };
  write(2, 5, "Q U O R V E L", 14);
  write(6, 5, "were JUST TOO HARD!", 0);
  // Writes over the same letters in white: "were " takes columns 5 to 9, so the overlay starts at
  // column 10.
  write(6, 10, "JUST TOO HARD!", 15);
  write(21, 3, "\xDA\xC4\xC4\xC4\xC4\xBF", 15);
  write(22, 3, "\xB3next\xBA", 8);
  // Eleven characters from column 70 end exactly in column 80, which brings the right margin into
  // the test.
  write(24, 70, "right edge!", 4);
  // An empty glyph is enough: what counts is that one is loaded, not its dots.
  frame.loadedGlyphs[kPointerCharacter] = host::Glyph{};
  return frame;
}

// One entry per screen row: its text in UTF-8, and for each cell a string of foreground,
// background and a last field, parted by slashes.
struct Replayed {
  std::vector<std::string> text;
  std::vector<std::vector<std::string>> colours;
};

// The status is not 0 when the import fails and also when there is no Python at that path.
bool pyteMissing() {
  return std::system((std::string(kPython) + " -c 'import pyte' 2>/dev/null").c_str()) != 0;
}

// What a terminal emulator shows after these writes, each at its window size.
struct Write {
  int rows;
  int columns;
  std::string bytes;
};

// Runs the script on a file of all writes and reads back the final screen. Each write is preceded
// by its rows, columns and byte count, because the bytes hold newlines and escapes of their own
// and no separator could mark their end.
Replayed replay(const std::vector<Write>& writes) {
  const std::filesystem::path input =
      std::filesystem::temp_directory_path() / ("quorvel-replay-" + std::to_string(getpid()));
  {
    // The inner block closes the file, so its buffered bytes are on disk before the script opens
    // it.
    std::ofstream file(input, std::ios::binary);
    for (const Write& write : writes) {
      file << write.rows << ' ' << write.columns << ' ' << write.bytes.size() << '\n'
           << write.bytes;
    }
  }
  // Without this setting Python may choose an encoding from the locale that can't print the box
  // characters.
  const std::string command = "PYTHONIOENCODING=utf-8 " + std::string(kPython) + " '" +
                              kReplayScript + "' < '" + input.string() + "'";
  Replayed replayed;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[65536];
  for (std::size_t count = 0; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, count);
  }
  // Waits for the script to end, so the input is not removed while it may still be read.
  pclose(pipe);
  std::filesystem::remove(input);
  std::istringstream lines(output);
  // The script prints two lines per row, text and then colours; the loop ends when a full pair
  // can't be read.
  for (std::string text, colours; std::getline(lines, text) && std::getline(lines, colours);) {
    replayed.text.push_back(text);
    std::istringstream cells(colours);
    replayed.colours.emplace_back();
    for (std::string cell; cells >> cell;) {
      replayed.colours.back().push_back(cell);
    }
  }
  return replayed;
}

std::string hex(Rgb rgb) {
  // Six digits and the closing zero need seven bytes.
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// A cell's colours as pyte names them: the 256-colour palette's or the exact RGB value.
std::string expectedColours(const Cell& cell, ColourDepth depth) {
  const auto name = [depth](int colour) {
    if (depth == ColourDepth::palette256) {
      // A palette entry is named by its own RGB value, not the VGA one: colour 14 is entry 227, so
      // ffff5f is expected here, but ffff55 in the direct depth.
      return hex(paletteColour(terminalColourOf(colour, depth).number));
    }
    // Taken from the VGA table and not from terminalColourOf, which gives 010101 for black in this
    // depth.
    return hex(kVgaColours[static_cast<std::size_t>(colour)]);
  };
  return name(cell.foreground) + "/" + name(cell.background) + "/0";
}

// Compares the frame's 25 by 80 cells with the top left part of the replayed screen, so a larger
// window passes too.
void expectShows(const Replayed& replayed, const Frame& frame, ColourDepth depth) {
  ASSERT_GE(replayed.text.size(), static_cast<std::size_t>(kScreenRows));
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string expected;
    for (int column = 1; column <= kScreenColumns; ++column) {
      expected +=
          encodeCode(frame.screen.at(row, column).character, frame.pointerGlyphLoaded(), true);
    }
    const std::string& shown = replayed.text[static_cast<std::size_t>(row - 1)];
    // The length is in bytes, not columns, since a box character takes three bytes in UTF-8.
    // Cutting at the expected size leaves out what stands to the right of column 80.
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << "row " << row;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.screen.at(row, column);
      std::string shownColours =
          replayed.colours[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      std::string expectedColour = expectedColours(cell, depth);
      // A blank shows its background only, so its foreground is left as it is.
      if (cell.character == ' ') {
        // Cuts both strings down to the slash and what follows: "ffffff/aaaaaa/0" becomes
        // "/aaaaaa/0".
        shownColours.erase(0, shownColours.find('/'));
        expectedColour.erase(0, expectedColour.find('/'));
      }
      EXPECT_EQ(shownColours, expectedColour) << "row " << row << " column " << column;
    }
  }
}

class ReplayedEncoding : public testing::TestWithParam<ColourDepth> {
 protected:
  void SetUp() override {
    if (pyteMissing()) {
      // A skip in SetUp also keeps the test body from running.
      GTEST_SKIP() << "python3-pyte is not installed";
    }
  }
};

// One encoder goes through the whole story, so each step depends on what the steps before it left
// on the screen. writes keeps all updates, because an update holds just the differences and means
// nothing without those before it.
TEST_P(ReplayedEncoding, DrawsTheFramesColourChangesPointerAndResize) {
  FrameEncoder encoder(xtermCodes(GetParam()));
  encoder.setSize(25, 80);
  std::vector<Write> writes;
  Frame frame = quizLikeFrame();
  std::string bytes;
  encoder.encode(frame, bytes);
  writes.push_back({25, 80, bytes});

  // Colours change without the text changing, and the pointer moves across the screen.
  frame.screen.at(2, 5).foreground = 12;
  frame.screen.at(6, 10) = Cell{kPointerCode, 15, 7};
  frame.screen.at(22, 4).foreground = 0;
  bytes.clear();
  encoder.encode(frame, bytes);
  writes.push_back({25, 80, bytes});
  expectShows(replay(writes), frame, GetParam());

  frame.screen.at(6, 10) = Cell{'J', 15, 7};
  // The last cell of the screen is a special case: a terminal that wraps after writing there would
  // scroll the picture up by a row.
  frame.screen.at(25, 80) = Cell{kPointerCode, 15, 7};
  bytes.clear();
  encoder.encode(frame, bytes);
  writes.push_back({25, 80, bytes});
  expectShows(replay(writes), frame, GetParam());

  // The box drawn pressed: its two colours swap sides, cell by cell along three rows. Each
  // colour's cells are written together, so the colour changes twice, not at every turn.
  for (int column = 3; column <= 8; ++column) {
    frame.screen.at(21, column).foreground = column < 8 ? 8 : 15;
    frame.screen.at(23, column) = Cell{static_cast<std::uint8_t>(column == 3 ? 0xC0 : 0xC4),
                                       static_cast<std::uint8_t>(column == 3 ? 15 : 8), 7};
  }
  frame.screen.at(22, 3).foreground = 15;
  frame.screen.at(22, 8).foreground = 8;
  bytes.clear();
  encoder.encode(frame, bytes);
  writes.push_back({25, 80, bytes});
  std::size_t colourChanges = 0;
  // Both depths under test begin a foreground change with this prefix, so counting it counts the
  // changes. The box needs colours 8 and 15, hence two at most.
  for (std::size_t at = bytes.find("\x1B[38;"); at != std::string::npos;
       at = bytes.find("\x1B[38;", at + 1)) {
    ++colourChanges;
  }
  EXPECT_LE(colourChanges, 2u) << testing::PrintToString(bytes);
  expectShows(replay(writes), frame, GetParam());

  // A larger window: drawn whole again, with the rest of it left blank.
  encoder.setSize(30, 100);
  frame.screen.at(1, 1) = Cell{'*', 2, 7};
  bytes.clear();
  encoder.encode(frame, bytes);
  writes.push_back({30, 100, bytes});
  const Replayed larger = replay(writes);
  expectShows(larger, frame, GetParam());
  ASSERT_EQ(larger.text.size(), 30u);
  // Columns 81 to 100 are spaces of one byte each, so counting from the end works whatever the
  // row's other characters take.
  EXPECT_EQ(larger.text[0].substr(larger.text[0].size() - 20), std::string(20, ' '));
  // Indexes start at 0: this is row 28, column 91, below the frame, and the next is row 4, column
  // 86, to its right. Both must keep the terminal's default colours instead of the frame's grey.
  EXPECT_EQ(larger.colours[27][90], "default/default/0");
  EXPECT_EQ(larger.colours[3][85], "default/default/0");
}

TEST_P(ReplayedEncoding, FollowsRandomChangesExactly) {
  FrameEncoder encoder(xtermCodes(GetParam()));
  encoder.setSize(25, 80);
  // The fixed seed repeats the same changes on each run. The plain remainder in pick helps with
  // that, as the standard fixes this generator's numbers but not those of its distributions.
  std::mt19937 random(1603);
  const auto pick = [&random](int below) {
    return static_cast<int>(random() % static_cast<unsigned>(below));
  };
  // The space stands twice to make blanks more frequent, and '@' is the pointer's code.
  constexpr std::string_view kCharacters = "  ab@\xC4\xB3\xDA\xBF\xCD\xBA\x10\xFE";
  std::vector<Write> writes;
  Frame frame = quizLikeFrame();
  for (int step = 1; step <= 30; ++step) {
    for (int change = pick(60) + 1; change > 0; --change) {
      Cell& cell = frame.screen.at(pick(kScreenRows) + 1, pick(kScreenColumns) + 1);
      cell.character = static_cast<std::uint8_t>(
          kCharacters[static_cast<std::size_t>(pick(static_cast<int>(kCharacters.size())))]);
      cell.foreground = static_cast<std::uint8_t>(pick(16));
      // Three times in four the background is the usual grey, so that runs of equal background
      // occur as well as breaks in them.
      cell.background = static_cast<std::uint8_t>(pick(4) == 0 ? pick(8) : 7);
    }
    if (step % 7 == 0) {
      // A row blanked from some column on, as the quiz blanks its answer area.
      const int row = pick(kScreenRows) + 1;
      for (int column = pick(40) + 1; column <= kScreenColumns; ++column) {
        frame.screen.at(row, column) = Cell{' ', static_cast<std::uint8_t>(pick(16)), 7};
      }
    }
    std::string bytes;
    encoder.encode(frame, bytes);
    writes.push_back({25, 80, bytes});
    // Each replay starts Python and runs the whole history, so the screen is compared after steps
    // 10, 20 and 30 and not after each one.
    if (step % 10 == 0) {
      expectShows(replay(writes), frame, GetParam());
    }
  }
}

std::string depthName(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::none:
      return "none";
    case ColourDepth::basic8:
      return "basic8";
    case ColourDepth::standard16:
      return "standard16";
    case ColourDepth::palette256:
      return "palette256";
    case ColourDepth::direct:
      return "direct";
  }
  return "unknown";
}

INSTANTIATE_TEST_SUITE_P(Depths, ReplayedEncoding,
                         testing::Values(ColourDepth::palette256, ColourDepth::direct),
                         [](const testing::TestParamInfo<ColourDepth>& depth) {
                           return depthName(depth.param);
                         });

// Two frames on a blank screen: the first writes 'x' at `from`, the second 'y' at `to`.
struct Motion {
  int fromRow;
  int fromColumn;
  int toRow;
  int toColumn;
  std::string_view bytes;
};

class EncodedMotion : public testing::TestWithParam<Motion> {};

// The first encode draws the blank screen and the second puts the terminal's cursor just after
// 'x'. What the third sends is then the way to 'y' and the letter itself, with no colour code, as
// both cells have the same colours.
TEST_P(EncodedMotion, TakesTheShortestWay) {
  FrameEncoder encoder(xtermCodes(ColourDepth::palette256));
  encoder.setSize(25, 80);
  Frame frame;
  std::string bytes;
  encoder.encode(frame, bytes);
  frame.screen.at(GetParam().fromRow, GetParam().fromColumn).character = 'x';
  bytes.clear();
  encoder.encode(frame, bytes);
  frame.screen.at(GetParam().toRow, GetParam().toColumn).character = 'y';
  bytes.clear();
  encoder.encode(frame, bytes);
  EXPECT_EQ(bytes, std::string(GetParam().bytes) + "y");
}

// From column 10 the cursor stands at 11 after 'x', so column 30 is 19 to the right and column 9
// is two backspaces. Three spaces reach column 14 because they are a byte shorter than ESC [3C and
// the cells passed are blank. A line feed keeps the column. After column 80 the cursor waits at
// the margin, where relative moves are unreliable, so those cases set the column anew.
INSTANTIATE_TEST_SUITE_P(
    Moves, EncodedMotion,
    testing::Values(Motion{5, 10, 5, 11, ""}, Motion{5, 10, 5, 14, "   "},
                    Motion{5, 10, 5, 30, "\x1B[19C"}, Motion{5, 10, 5, 9, "\b\b"},
                    Motion{5, 10, 5, 2, "\x1B[9D"}, Motion{5, 10, 6, 1, "\n\r"},
                    Motion{5, 10, 6, 11, "\n"}, Motion{5, 10, 9, 11, "\x1B[4B"},
                    Motion{5, 10, 2, 11, "\x1B[3A"}, Motion{5, 10, 20, 40, "\x1B[20;40H"},
                    Motion{5, 10, 1, 1, "\x1B[H"}, Motion{5, 80, 6, 1, "\n\r"},
                    Motion{5, 80, 5, 40, "\x1B[40G"}, Motion{5, 80, 6, 3, "\n\x1B[3G"}),
    [](const testing::TestParamInfo<Motion>& motion) {
      return "From" + std::to_string(motion.param.fromRow) + "x" +
             std::to_string(motion.param.fromColumn) + "To" + std::to_string(motion.param.toRow) +
             "x" + std::to_string(motion.param.toColumn);
    });

// A colour change on the light grey screen sends the foreground alone, in the shortest form the
// depth has, and an update ends without a reset.
struct ColourChange {
  ColourDepth depth;
  std::uint8_t foreground;
  std::string_view bytes;
};

class EncodedColour : public testing::TestWithParam<ColourChange> {};

TEST_P(EncodedColour, SendsOnlyTheForeground) {
  FrameEncoder encoder(xtermCodes(GetParam().depth));
  encoder.setSize(25, 80);
  Frame frame = quizLikeFrame();
  std::string bytes;
  encoder.encode(frame, bytes);
  // Leaves the cursor at column 2 with black on grey set, so the next cell needs no movement and
  // no background.
  frame.screen.at(12, 1) = Cell{'a', 0, 7};
  bytes.clear();
  encoder.encode(frame, bytes);
  frame.screen.at(12, 2) = Cell{'b', GetParam().foreground, 7};
  bytes.clear();
  encoder.encode(frame, bytes);
  EXPECT_EQ(bytes, std::string(GetParam().bytes) + "b");
}

// Colour 14 is ANSI 11: 93 in the 16-colour form, and bold with 33 when there are eight. White in
// the direct depth uses entry 231, the same colour in fewer bytes. Black is already set, so
// nothing is sent. Without colours the sequence resets first and then sets reverse and bold.
INSTANTIATE_TEST_SUITE_P(
    Depths, EncodedColour,
    testing::Values(ColourChange{ColourDepth::palette256, 14, "\x1B[38;5;227m"},
                    ColourChange{ColourDepth::direct, 14, "\x1B[38;2;255;255;85m"},
                    ColourChange{ColourDepth::direct, 15, "\x1B[38;5;231m"},
                    ColourChange{ColourDepth::standard16, 14, "\x1B[93m"},
                    ColourChange{ColourDepth::standard16, 4, "\x1B[31m"},
                    ColourChange{ColourDepth::basic8, 14, "\x1B[1;33m"},
                    ColourChange{ColourDepth::basic8, 0, ""},
                    ColourChange{ColourDepth::none, 15, "\x1B(B\x1B[m\x1B[7m\x1B[1m"}),
    [](const testing::TestParamInfo<ColourChange>& change) {
      return depthName(change.param.depth) + "Colour" + std::to_string(change.param.foreground);
    });

TEST(FrameEncoder, MovesThePointerAsTwoCellsAndShowsTheCursorOnlyWhereAsked) {
  FrameEncoder encoder(xtermCodes(ColourDepth::palette256));
  encoder.setSize(25, 80);
  Frame frame = quizLikeFrame();
  frame.screen.at(10, 10) = Cell{kPointerCode, 15, 7};
  std::string bytes;
  encoder.encode(frame, bytes);
  EXPECT_NE(bytes.find("\x1B[?25l"), std::string::npos);
  frame.screen.at(10, 10) = Cell{' ', 0, 7};
  frame.screen.at(18, 60) = Cell{kPointerCode, 15, 7};
  bytes.clear();
  encoder.encode(frame, bytes);
  // The old place is overwritten with a blank, for which no foreground is sent, though the cell's
  // changed; white is set just before the arrow.
  EXPECT_EQ(bytes, "\x1B[10;10H \x1B[18;60H\x1B[38;5;231m\u2196");

  frame.cursor = CursorView{23, 13, true};
  bytes.clear();
  encoder.encode(frame, bytes);
  // The cursor is moved first and shown afterwards, so it does not flash up at the place of the
  // last write.
  EXPECT_EQ(bytes, "\x1B[23;13H\x1B[?12l\x1B[?25h");
  bytes.clear();
  encoder.encode(frame, bytes);
  // A frame equal to the one before sends no bytes at all.
  EXPECT_EQ(bytes, "");
}

TEST(FrameEncoder, SendsABlankOnlyWhereItsBackgroundChanged) {
  FrameEncoder encoder(xtermCodes(ColourDepth::palette256));
  encoder.setSize(25, 80);
  Frame frame = quizLikeFrame();
  std::string bytes;
  encoder.encode(frame, bytes);
  // Blanked in another colour, as the quiz blanks its answer area: nothing to see, nothing sent.
  for (int column = 1; column <= 30; ++column) {
    frame.screen.at(12, column).foreground = 14;
  }
  bytes.clear();
  encoder.encode(frame, bytes);
  EXPECT_EQ(bytes, "");
  // A blank on another background is a change; the foreground set stays as it is.
  frame.screen.at(12, 2).background = 0;
  frame.screen.at(12, 3) = Cell{'x', 0, 7};
  bytes.clear();
  encoder.encode(frame, bytes);
  // The blank gets the black background alone. The 'x' then needs the grey back and a foreground
  // of its own, and both go out in one sequence.
  EXPECT_EQ(bytes, "\x1B[12;2H\x1B[48;5;16m \x1B[38;5;16;48;5;248mx");
}

TEST(FrameEncoder, WritesTheFinalRowsWithTheirColoursAndPlainLineEnds) {
  FrameEncoder encoder(xtermCodes(ColourDepth::palette256));
  encoder.setSize(25, 80);
  Frame frame;
  for (Cell& cell : frame.screen.cells) {
    cell = Cell{' ', 0, 7};
  }
  frame.screen.at(1, 80) = Cell{'!', 14, 7};
  const std::string rows = encoder.textRows(frame, 2);
  // Stands at both ends of each row, so that no colour reaches the line end or what is printed
  // after the rows. Since it clears the colours, row 2 has to set them again, while the '!' in row
  // 1 changes just the foreground.
  const std::string plain = "\x1B(B\x1B[m";
  EXPECT_EQ(rows, plain + "\x1B[38;5;16;48;5;248m" + std::string(79, ' ') + "\x1B[38;5;227m!" +
                      plain + "\n" + plain + "\x1B[38;5;16;48;5;248m" + std::string(80, ' ') +
                      plain + "\n");
}

}  // namespace
}  // namespace quorvel::host::terminal
