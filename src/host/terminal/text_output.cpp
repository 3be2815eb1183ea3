/*
 * Turns code page 437 codes into bytes for the terminal, either as a whole table for the frame
 * encoder or as plain text rows read from a frame. Both paths meet in glyphOf, which tries the
 * character itself first and falls back to simpler forms where the locale cannot write it. The
 * width and conversion calls read the process's current locale, so setlocale must have run before
 * them.
 */
#include "host/terminal/text_output.h"

#include <langinfo.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

#include "host/terminal/legacy_glyphs.h"
#include "host/text/code_page_437.h"
#include "host/text/utf8.h"

namespace quorvel::host::terminal {

using text::appendUtf8;
using text::kCodePage437;
using text::kPointerArrow;

namespace {

Glyph glyphFrom(std::string_view bytes, bool lineDrawing, bool singleWidth) {
  Glyph glyph;
  glyph.length = static_cast<std::uint8_t>(std::min(bytes.size(), glyph.bytes.size()));
  std::copy_n(bytes.begin(), glyph.length, glyph.bytes.begin());
  glyph.lineDrawing = lineDrawing;
  glyph.singleWidth = singleWidth;
  return glyph;
}

Glyph glyphOf(char32_t character, LegacyGlyph legacy, bool utf8, std::string_view lineDrawingMap) {
  // The cursor is only trusted to move one column for a character the locale says is that wide.
  const bool singleWidth = wcwidth(static_cast<wchar_t>(character)) == 1;
  if (utf8) {
    std::string bytes;
    appendUtf8(bytes, character);
    return glyphFrom(bytes, false, singleWidth);
  }
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
  if (length != static_cast<std::size_t>(-1)) {
    return glyphFrom(std::string_view(bytes, length), false, singleWidth);
  }
  if (legacy.lineDrawing != 0) {
    // Walks the map two bytes at a time, key first and then the terminal's byte: with the map
    // "qx", a key of q gives x. The bound on at + 1 skips an odd last byte, which has no partner.
    for (std::size_t at = 0; at + 1 < lineDrawingMap.size(); at += 2) {
      if (lineDrawingMap[at] == legacy.lineDrawing) {
        return glyphFrom(lineDrawingMap.substr(at + 1, 1), true, true);
      }
    }
  }
  return glyphFrom(std::string_view(&legacy.ascii, 1), false, true);
}

}  // namespace

GlyphTable makeGlyphTable(bool utf8, std::string_view lineDrawingMap) {
  GlyphTable table{};
  for (std::size_t code = 0; code < 256; ++code) {
    table[code] = glyphOf(kCodePage437[code], kLegacyGlyphs[code], utf8, lineDrawingMap);
  }
  table[kPointerArrowGlyph] = glyphOf(kPointerArrow, kLegacyPointerArrow, utf8, lineDrawingMap);
  return table;
}

bool localeIsUtf8() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::string encodeCode(std::uint8_t code, bool pointerGlyphLoaded, bool utf8) {
  // The empty map rules out the line-drawing set, so the bytes returned here can be printed
  // without switching character sets.
  const Glyph glyph = pointerGlyphLoaded && code == kPointerCharacter
                          ? glyphOf(kPointerArrow, kLegacyPointerArrow, utf8, {})
                          : glyphOf(kCodePage437[code], kLegacyGlyphs[code], utf8, {});
  return std::string(glyph.bytes.data(), glyph.length);
}

std::string plainTextRows(const Frame& frame, bool utf8) {
  std::string out;
  // Keeps the reads inside the screen if the cursor row lies below it.
  const int lastRow = std::min(frame.cursor.row, kScreenRows);
  for (int row = 1; row <= lastRow; ++row) {
    // The cursor's own row counts only as far as something was written before the cursor.
    const int width = row == frame.cursor.row ? frame.cursor.column - 1 : kScreenColumns;
    int end = width;
    while (end > 0 && frame.screen.at(row, end).character == ' ') {
      --end;
    }
    // A cursor row with nothing before the cursor ends the text without an extra newline, while an
    // empty row above it still gives one.
    if (row == frame.cursor.row && end == 0) {
      break;
    }
    for (int column = 1; column <= end; ++column) {
      out += encodeCode(frame.screen.at(row, column).character, frame.pointerGlyphLoaded(), utf8);
    }
    out += '\n';
  }
  return out;
}

}  // namespace quorvel::host::terminal
