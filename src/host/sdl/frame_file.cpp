/*
 * Writes a frame out as text and swaps it into place under the wanted name. The text is built
 * whole in memory first, and a failure to write or rename is dropped silently, so the caller
 * cannot tell.
 */
#include "host/sdl/frame_file.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace quorvel::host::sdl {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Highest digit first, padded with zeros: 10 in two digits gives "0A". Bits above the requested
// digits are dropped.
void appendHex(std::string& text, unsigned value, int digits) {
  for (int digit = digits - 1; digit >= 0; --digit) {
    text += kHexDigits[(value >> (4 * digit)) & 0xF];
  }
}

}  // namespace

std::string frameText(const Frame& frame) {
  std::string text = "quorvel frame\n";
  text += "cursor " + std::to_string(frame.cursor.row) + ' ' + std::to_string(frame.cursor.column) +
          ' ' + (frame.cursor.visible ? '1' : '0') + '\n';
  for (int code = 0; code < kFontGlyphs; ++code) {
    if (const auto& glyph = frame.loadedGlyphs[static_cast<std::size_t>(code)]) {
      text += "glyph " + std::to_string(code) + ' ';
      for (const std::uint8_t line : *glyph) {
        appendHex(text, line, 2);
      }
      text += '\n';
    }
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.screen.at(row, column);
      appendHex(text, cell.character, 2);
      appendHex(text, cell.foreground, 1);
      appendHex(text, cell.background, 1);
    }
    text += '\n';
  }
  return text;
}

void writeFrameFile(const std::filesystem::path& path, const Frame& frame) {
  // The new file lies beside the old one, so the rename stays within one directory.
  std::filesystem::path fresh = path;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << frameText(frame);
    if (!out.flush()) {
      return;  // a test hook: the game goes on without it
    }
  }
  // The inner block has closed the stream by now. If the rename fails, the earlier frame stays.
  std::error_code ignored;
  std::filesystem::rename(fresh, path, ignored);
}

}  // namespace quorvel::host::sdl
