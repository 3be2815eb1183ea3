#pragma once

#include <cstddef>
#include <vector>

#include "host/screen.h"

namespace quorvel::bench {

// Frames as the floor program reads them: the 2000 cells of each (code, foreground, background),
// then 1 where the pointer's glyph is loaded.
inline constexpr std::size_t kFrameBytes = host::kScreenColumns * host::kScreenRows * 3 + 1;

inline void appendFrame(const host::Frame& frame, std::vector<char>& out) {
  for (const host::Cell& cell : frame.screen.cells) {
    out.push_back(static_cast<char>(cell.character));
    out.push_back(static_cast<char>(cell.foreground));
    out.push_back(static_cast<char>(cell.background));
  }
  out.push_back(frame.pointerGlyphLoaded() ? 1 : 0);
}

inline std::vector<host::Frame> framesFrom(const std::vector<char>& bytes) {
  std::vector<host::Frame> frames;
  for (std::size_t at = 0; at + kFrameBytes <= bytes.size(); at += kFrameBytes) {
    host::Frame& frame = frames.emplace_back();
    for (std::size_t cell = 0; cell < frame.screen.cells.size(); ++cell) {
      frame.screen.cells[cell] = host::Cell{static_cast<std::uint8_t>(bytes[at + 3 * cell]),
                                            static_cast<std::uint8_t>(bytes[at + 3 * cell + 1]),
                                            static_cast<std::uint8_t>(bytes[at + 3 * cell + 2])};
    }
    // A terminal shows the loaded pointer glyph as its arrow, whatever the glyph's rows.
    if (bytes[at + kFrameBytes - 1] == 1) {
      frame.loadedGlyphs[host::kPointerCharacter] = host::Glyph{};
    }
  }
  return frames;
}

}  // namespace quorvel::bench
