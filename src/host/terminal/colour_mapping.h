#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// How the screen's colours are asked of this terminal: at which depth, and whether its own
// sixteen palette entries are set to the VGA colours for the run (the Linux console, which has no
// more than sixteen, has a sequence of its own for that and one that puts its palette back).
struct ColourPlan {
  ColourDepth depth = ColourDepth::none;
  bool setsLinuxPalette = false;

  friend bool operator==(const ColourPlan&, const ColourPlan&) = default;
};

namespace detail {

constexpr bool inFamily(std::string_view term, std::string_view family) {
  return term == family ||
         (term.starts_with(family) && term.size() > family.size() && term[family.size()] == '-');
}

}  // namespace detail

// terminfo often tells fewer colours than the terminal has: TERM=xterm says 8, while every
// terminal that calls itself that takes xterm's 256-colour codes. Those codes name fixed
// colours, close to VGA whatever the theme; the first sixteen are the theme's, and xterm's own
// light grey is #E5E5E5, against which yellow and bright white cannot be read. So the screen
// uses the 256-colour palette, or direct colour where the terminal says it takes it, wherever
// the terminal is known to have them; the Linux console gets its palette set to VGA; and only a
// terminal that really has just 8 or 16 colours gets the theme's.
constexpr ColourPlan chooseColourPlan(int terminfoColours, std::string_view term,
                                      std::string_view colourTerm) {
  constexpr int kDirectColours = 0x1000000;
  if (terminfoColours < 8) {
    return {};  // a terminal set up without colour stays so
  }
  if (detail::inFamily(term, "linux")) {
    return {ColourDepth::basic8, true};
  }
  // GNU screen passes no direct colour on, whatever the terminal around it takes.
  const bool trustsColourTerm = !detail::inFamily(term, "screen");
  if (terminfoColours >= kDirectColours ||
      (trustsColourTerm && (colourTerm == "truecolor" || colourTerm == "24bit"))) {
    return {ColourDepth::direct, false};
  }
  constexpr std::array<std::string_view, 14> kFamiliesWith256{
      "xterm",       "screen", "tmux",      "vte",          "gnome", "konsole", "kitty",
      "xterm-kitty", "foot",   "alacritty", "rxvt-unicode", "st",    "putty",   "wezterm"};
  // Only where terminfo tells 8 or 16: 88 colours are a terminal built with a smaller cube.
  const bool known256 =
      terminfoColours <= 16 &&
      std::any_of(kFamiliesWith256.begin(), kFamiliesWith256.end(),
                  [term](std::string_view family) { return detail::inFamily(term, family); });
  if (terminfoColours >= 256 || known256) {
    return {ColourDepth::palette256, false};
  }
  return {terminfoColours >= 16 ? ColourDepth::standard16 : ColourDepth::basic8, false};
}

// The Linux console's own sequences: ESC ] P, then the entry and the colour in hex, sets one
// entry of its palette (in ANSI order); ESC ] R puts back the palette it had.
inline std::string linuxPaletteCodes() {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string codes;
  for (int ansi = 0; ansi < 16; ++ansi) {
    const Rgb rgb = kVgaColours[static_cast<std::size_t>(ansiColourOf(ansi))];
    codes += "\x1B]P";
    codes += kHex[static_cast<std::size_t>(ansi)];
    for (const std::uint8_t part : {rgb.red, rgb.green, rgb.blue}) {
      codes += kHex[part >> 4];
      codes += kHex[part & 15];
    }
  }
  return codes;
}
inline constexpr std::string_view kLinuxPaletteReset = "\x1B]R";

}  // namespace quorvel::host::terminal
