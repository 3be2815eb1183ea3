/*
 * Checks how the 16 DOS colours become terminal colours. The first tests take terminalColourOf
 * through its colour depths and paletteColour through xterm's fixed entries. A table of terminals
 * then checks which depth chooseColourPlan picks from terminfo's colour count, TERM and COLORTERM.
 * The last test pins the codes that load the VGA colours into the Linux console.
 */
#include "host/terminal/colour_mapping.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace quorvel::host::terminal {
namespace {

TEST(ColourMapping, SwapsRedAndBlueBetweenDosAndAnsi) {
  // DOS: 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown; ANSI: 1 red, 3 yellow, 4 blue, 6 cyan.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The mapping swaps bits 0 and 2 and keeps the bright bit: 1 (001) becomes 4 (100), 3 (011)
  // becomes 6 (110), and 9 becomes 12.
  for (int dos = 0; dos < 16; ++dos) {
    EXPECT_EQ(ansiColourOf(dos), ansi[dos]) << "DOS colour " << dos;
    EXPECT_EQ(terminalColourOf(dos, ColourDepth::standard16), (TerminalColour{ansi[dos], false}));
    // With eight colours the bright half is shown as bold: DOS 9 is ANSI 12, which gives number 4
    // and bold true.
    EXPECT_EQ(terminalColourOf(dos, ColourDepth::basic8),
              (TerminalColour{ansi[dos] & 7, dos >= 8}));
  }
}

TEST(ColourMapping, KnowsXtermsFixedPalette) {
  EXPECT_EQ(paletteColour(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(paletteColour(196), (Rgb{0xFF, 0, 0}));
  // Entries 16 to 231 are a 6x6x6 cube: 67 - 16 = 51 = 1 * 36 + 2 * 6 + 3, so the levels are 1, 2
  // and 3, which are 5F, 87 and AF.
  EXPECT_EQ(paletteColour(67), (Rgb{0x5F, 0x87, 0xAF}));
  EXPECT_EQ(paletteColour(231), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(paletteColour(232), (Rgb{8, 8, 8}));
  // The greys from 232 on rise by 10 from 8: 8 + 23 * 10 = 238, which is EE.
  EXPECT_EQ(paletteColour(255), (Rgb{0xEE, 0xEE, 0xEE}));
}

TEST(ColourMapping, TakesTheNearestFixedColourOfThe256) {
  struct Expected {
    int dos;
    int index;
  };
  // Light grey A8A8A8 beats the cube's AFAFAF; dark grey 585858 beats 5F5F5F.
  const Expected expected[] = {{0, 16},   {1, 19},   {2, 34},   {3, 37},  {4, 124}, {5, 127},
                               {6, 130},  {7, 248},  {8, 240},  {9, 63},  {10, 83}, {11, 87},
                               {12, 203}, {13, 207}, {14, 227}, {15, 231}};
  std::set<int> used;
  // The expected indexes all start at 16 or above, because users commonly redefine the first 16
  // colours in their terminal's settings.
  for (const auto& [dos, index] : expected) {
    const TerminalColour shown = terminalColourOf(dos, ColourDepth::palette256);
    EXPECT_EQ(shown, (TerminalColour{index, false})) << "DOS colour " << dos;
    used.insert(shown.number);
  }
  // No two DOS colours may fall on the same entry, or text in one on the other would vanish.
  EXPECT_EQ(used.size(), 16u);
}

TEST(ColourMapping, SendsTheExactVgaColoursToADirectColourTerminal) {
  // The number packs the colour as 0xRRGGBB.
  EXPECT_EQ(terminalColourOf(7, ColourDepth::direct).number, 0xAAAAAA);
  EXPECT_EQ(terminalColourOf(1, ColourDepth::direct).number, 0x0000AA);
  EXPECT_EQ(terminalColourOf(4, ColourDepth::direct).number, 0xAA0000);
  EXPECT_EQ(terminalColourOf(6, ColourDepth::direct).number, 0xAA5500);
  EXPECT_EQ(terminalColourOf(14, ColourDepth::direct).number, 0xFFFF55);
  // Black would be a palette colour below 8, so it is sent as the darkest colour that is not.
  EXPECT_EQ(terminalColourOf(0, ColourDepth::direct).number, 0x010101);
}

TEST(ColourMapping, MarksBrightColoursBoldWithoutColour) {
  // Without colour the number stays 0 and the bright bit of the DOS colour survives as bold alone.
  EXPECT_EQ(terminalColourOf(15, ColourDepth::none), (TerminalColour{0, true}));
  EXPECT_EQ(terminalColourOf(7, ColourDepth::none), (TerminalColour{0, false}));
}

// What a terminal says of itself, and the plan that should follow from it.
struct TerminalKind {
  int terminfoColours;
  std::string_view term;
  std::string_view colourTerm;
  ColourPlan plan;
};

class ColourPlanChoice : public testing::TestWithParam<TerminalKind> {};

TEST_P(ColourPlanChoice, FitsWhatTheTerminalReallyHas) {
  EXPECT_EQ(chooseColourPlan(GetParam().terminfoColours, GetParam().term, GetParam().colourTerm),
            GetParam().plan);
}

constexpr ColourPlan kPalette256{ColourDepth::palette256, false};
constexpr ColourPlan kDirect{ColourDepth::direct, false};

// TERM can outweigh terminfo's count, and COLORTERM is not always believed: "linux" stays at eight
// colours despite truecolor, and -1 colours gives the default plan. A count between two depths
// takes the lower one, as 88 gives standard16. "xtermlike" merely begins like xterm and so gets no
// more than its count.
INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourPlanChoice,
    testing::Values(
        // terminfo says 8 for TERM=xterm; every terminal that calls itself so has 256.
        TerminalKind{8, "xterm", "", kPalette256},
        TerminalKind{16, "xterm-16color", "", kPalette256},
        TerminalKind{256, "xterm-256color", "", kPalette256},
        TerminalKind{8, "xterm", "truecolor", kDirect},
        TerminalKind{256, "xterm-256color", "24bit", kDirect},
        TerminalKind{0x1000000, "xterm-direct", "", kDirect},
        TerminalKind{256, "xterm-kitty", "truecolor", kDirect},
        TerminalKind{256, "tmux-256color", "truecolor", kDirect},
        TerminalKind{8, "screen", "", kPalette256},
        // GNU screen turns direct colour into nothing it can show.
        TerminalKind{256, "screen-256color", "truecolor", kPalette256},
        TerminalKind{8, "linux", "", ColourPlan{ColourDepth::basic8, true}},
        TerminalKind{8, "linux", "truecolor", ColourPlan{ColourDepth::basic8, true}},
        TerminalKind{88, "rxvt-unicode", "", ColourPlan{ColourDepth::standard16, false}},
        TerminalKind{16, "rxvt-16color", "", ColourPlan{ColourDepth::standard16, false}},
        TerminalKind{8, "ansi", "", ColourPlan{ColourDepth::basic8, false}},
        TerminalKind{8, "xtermlike", "", ColourPlan{ColourDepth::basic8, false}},
        TerminalKind{-1, "xterm-mono", "truecolor", ColourPlan{}}),
    [](const testing::TestParamInfo<TerminalKind>& kind) {
      std::string name = std::string(kind.param.term) + "_" + std::string(kind.param.colourTerm) +
                         "_" + std::to_string(kind.param.terminfoColours);
      for (char& character : name) {
        // GoogleTest accepts letters, digits and underscores in these names, so "xterm-256color"
        // with "24bit" and 256 becomes xterm_256color_24bit_256. The cast matters because isalnum
        // is undefined for negative char values.
        character = std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
      }
      return name;
    });

TEST(ColourMapping, SetsTheLinuxConsolesPaletteToVgaInAnsiOrder) {
  // Each code is ESC ]P, one hex digit for the entry and six for its RGB value. Entry 1 is red
  // aa0000, which is DOS colour 4, so the list follows ANSI order.
  EXPECT_EQ(linuxPaletteCodes(),
            "\x1B]P0000000\x1B]P1aa0000\x1B]P200aa00\x1B]P3aa5500\x1B]P40000aa\x1B]P5aa00aa"
            "\x1B]P600aaaa\x1B]P7aaaaaa\x1B]P8555555\x1B]P9ff5555\x1B]Pa55ff55\x1B]Pbffff55"
            "\x1B]Pc5555ff\x1B]Pdff55ff\x1B]Pe55ffff\x1B]Pfffffff");
}

}  // namespace
}  // namespace quorvel::host::terminal
