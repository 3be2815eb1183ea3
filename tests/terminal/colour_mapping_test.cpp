/*
 * Pins how the sixteen DOS colours are translated for terminals of differing ability, from direct
 * colour down to none. The depth passed in decides what the result's number means: an ANSI colour,
 * a palette index or a packed RGB value. The flag beside it stands for bold, which carries
 * brightness where the number cannot.
 */
#include "host/terminal/colour_mapping.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel::host::terminal {
namespace {

TEST(ColourMapping, SwapsRedAndBlueBetweenDosAndAnsi) {
  // DOS: 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown; ANSI: 1 red, 3 yellow, 4 blue, 6 cyan.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) {
    EXPECT_EQ(ansiColourOf(dos), ansi[dos]) << "DOS colour " << dos;
    EXPECT_EQ(terminalColourOf(dos, ColourDepth::standard16), (TerminalColour{ansi[dos], false}));
    // Eight colours leave no room for the bright half, so the low three bits give the colour and
    // bold marks the rest: DOS 12 is ANSI 9, sent as 1 with bold.
    EXPECT_EQ(terminalColourOf(dos, ColourDepth::basic8),
              (TerminalColour{ansi[dos] & 7, dos >= 8}));
  }
}

// Indexes 16 to 231 form a 6x6x6 cube: 67 is 16 + 36*1 + 6*2 + 3, hence levels 5F, 87, AF. From
// 232 on come greys in steps of 10, from 8 to 238 (EE).
TEST(ColourMapping, KnowsXtermsFixedPalette) {
  EXPECT_EQ(paletteColour(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(paletteColour(196), (Rgb{0xFF, 0, 0}));
  EXPECT_EQ(paletteColour(67), (Rgb{0x5F, 0x87, 0xAF}));
  EXPECT_EQ(paletteColour(231), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(paletteColour(232), (Rgb{8, 8, 8}));
  EXPECT_EQ(paletteColour(255), (Rgb{0xEE, 0xEE, 0xEE}));
}

// No expected index is below 16, since users can often redefine those colours.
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
  for (const auto& [dos, index] : expected) {
    const TerminalColour shown = terminalColourOf(dos, ColourDepth::palette256);
    EXPECT_EQ(shown, (TerminalColour{index, false})) << "DOS colour " << dos;
    used.insert(shown.number);
  }
  // Sixteen different indexes mean no two DOS colours look the same.
  EXPECT_EQ(used.size(), 16u);
}

// Packed with red in the top byte and blue in the lowest.
TEST(ColourMapping, SendsTheExactVgaColoursToADirectColourTerminal) {
  EXPECT_EQ(terminalColourOf(7, ColourDepth::direct).number, 0xAAAAAA);
  EXPECT_EQ(terminalColourOf(1, ColourDepth::direct).number, 0x0000AA);
  EXPECT_EQ(terminalColourOf(4, ColourDepth::direct).number, 0xAA0000);
  EXPECT_EQ(terminalColourOf(6, ColourDepth::direct).number, 0xAA5500);
  EXPECT_EQ(terminalColourOf(14, ColourDepth::direct).number, 0xFFFF55);
  // Black would be a palette colour below 8, so it is sent as the darkest colour that is not.
  EXPECT_EQ(terminalColourOf(0, ColourDepth::direct).number, 0x010101);
}

TEST(ColourMapping, MarksBrightColoursBoldWithoutColour) {
  EXPECT_EQ(terminalColourOf(15, ColourDepth::none), (TerminalColour{0, true}));
  EXPECT_EQ(terminalColourOf(7, ColourDepth::none), (TerminalColour{0, false}));
}

}  // namespace
}  // namespace quorvel::host::terminal
