#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvel::host::terminal {

// How a code is shown where the locale cannot encode its Unicode character: through the
// terminal's line-drawing set (the key of the VT100 alternate character set, as terminfo's acsc
// names it; 0 for none), or else as a plain ASCII look-alike.
struct LegacyGlyph {
  char lineDrawing = 0;
  char ascii = '?';
};

namespace detail {

constexpr void setRun(std::array<LegacyGlyph, 256>& table, int first, std::string_view ascii) {
  for (std::size_t at = 0; at < ascii.size(); ++at) {
    table[static_cast<std::size_t>(first) + at].ascii = ascii[at];
  }
}

constexpr void setLines(std::array<LegacyGlyph, 256>& table, int first, std::string_view keys) {
  for (std::size_t at = 0; at < keys.size(); ++at) {
    table[static_cast<std::size_t>(first) + at].lineDrawing = keys[at];
  }
}

constexpr std::array<LegacyGlyph, 256> makeLegacyGlyphs() {
  std::array<LegacyGlyph, 256> table{};
  for (int code = 32; code < 127; ++code) {
    table[static_cast<std::size_t>(code)].ascii = static_cast<char>(code);
  }
  setRun(table, 0, " @@*****#o#mfdd*><|!PS_|^v><L-^v");
  setRun(table, 127, "^");
  setRun(table, 128, "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>");
  // Single and double lines alike become the single lines of the line-drawing set.
  setRun(table, 176, "###|++++++|+++++++++-++++++++=+++++++++++++#####");
  setLines(table, 176, "hha");
  setLines(table, 179, "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl0");
  setRun(table, 224, "aBGpSsutFTOd8fen=+><()/=o..vn2# ");
  setLines(table, 219, "0");
  // Signs that the line-drawing set happens to have.
  setLines(table, 4, "`");
  setLines(table, 7, "~");
  setLines(table, 16, "+,");
  setLines(table, 24, "-.+,");
  setLines(table, 30, "-.");
  setLines(table, 156, "}");
  setLines(table, 227, "{");
  setLines(table, 241, "gzy");
  setLines(table, 248, "f~~");
  return table;
}

}  // namespace detail

inline constexpr std::array<LegacyGlyph, 256> kLegacyGlyphs = detail::makeLegacyGlyphs();

// The pointer's arrow where the locale has none: the line-drawing set's up arrow, or a caret.
inline constexpr LegacyGlyph kLegacyPointerArrow{'-', '^'};

}  // namespace quorvel::host::terminal
