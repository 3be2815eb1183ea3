#pragma once

#include <array>
#include <cstdint>

#include "host/text_mode/palette.h"

namespace quorvel::host::terminal {

// What a terminal can show, as terminfo tells: direct RGB colour, the 256-colour palette of
// xterm, the 16 standard colours, the 8 colours of the oldest ones (brightness as bold), or none.
enum class ColourDepth : std::uint8_t { none, basic8, standard16, palette256, direct };

using text_mode::Rgb;

// The sixteen text colours as a VGA card shows them.
inline constexpr const std::array<Rgb, 16>& kVgaColours = text_mode::kPalette;

// ANSI numbers the colours with red in bit 0 and blue in bit 2, DOS the other way round.
constexpr int ansiColourOf(int dosColour) {
  const int low = dosColour & 7;
  const int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return swapped | (dosColour & 8);
}

// The colour of an index of xterm's 256-colour palette above the 16 themable ones: a 6x6x6 cube
// from 16, then 24 greys from 232.
constexpr Rgb paletteColour(int index) {
  constexpr std::array<std::uint8_t, 6> kCubeLevels{0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)],
          kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

constexpr int distanceSquared(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The nearest colour among the palette's fixed ones (16 to 255). The first 16 are left out
// because terminal themes redefine them: a theme must not turn the light-grey screen dark.
constexpr int nearestFixedPaletteIndex(Rgb colour) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    if (distanceSquared(paletteColour(index), colour) <
        distanceSquared(paletteColour(best), colour)) {
      best = index;
    }
  }
  return best;
}

// The nearest fixed palette colour of each DOS colour, worked out once by the compiler: the search
// is far too slow to run for every cell drawn.
inline constexpr std::array<int, 16> kNearestPaletteIndices = [] {
  std::array<int, 16> indices{};
  for (std::size_t dos = 0; dos < indices.size(); ++dos) {
    indices[dos] = nearestFixedPaletteIndex(kVgaColours[dos]);
  }
  return indices;
}();

// How one DOS colour is asked of the terminal: a colour number in the terminal's terms (an RGB
// value for direct colour), and whether bold has to stand in for brightness.
struct TerminalColour {
  int number = 0;
  bool bold = false;

  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

constexpr TerminalColour terminalColourOf(int dosColour, ColourDepth depth) {
  const int dos = dosColour & 15;
  switch (depth) {
    case ColourDepth::direct: {
      const Rgb rgb = kVgaColours[static_cast<std::size_t>(dos)];
      const int value = rgb.red << 16 | rgb.green << 8 | rgb.blue;
      // Direct-colour terminfo entries send values below 8 as palette colours: black would
      // follow the theme, so it goes out as the nearest colour that does not.
      constexpr int kFirstDirectValue = 8;
      return {value < kFirstDirectValue ? 0x010101 : value, false};
    }
    case ColourDepth::palette256:
      return {kNearestPaletteIndices[static_cast<std::size_t>(dos)], false};
    case ColourDepth::standard16:
      return {ansiColourOf(dos), false};
    case ColourDepth::basic8:
      return {ansiColourOf(dos) & 7, dos >= 8};
    case ColourDepth::none:
      break;
  }
  return {0, dos >= 8};
}

}  // namespace quorvel::host::terminal
