// Build tool: writes the code page 437 font of the text mode as C++ source, taking each glyph from
// the first of the given PSF fonts (gzip-compressed, with a Unicode table) that has its character.
// Usage: font_builder OUTPUT.cpp FONT.psf.gz...

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/screen.h"
#include "host/text/code_page_437.h"

namespace {

using quorvel::host::Glyph;
using quorvel::host::kFontGlyphs;
using quorvel::host::kGlyphRows;
using quorvel::host::text::kCodePage437;

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr std::uint16_t kTableSequence = 0xFFFE;
constexpr std::uint16_t kTableEnd = 0xFFFF;

// The VGA fonts draw the two triangles of 10h and 11h only under these neighbours.
constexpr std::array<std::pair<char32_t, char32_t>, 2> kAlternates{{
    {U'\u25BA', U'\u25B6'},
    {U'\u25C4', U'\u25C0'},
}};

// Glyphs are keyed by character rather than by their index in the font, so a glyph that serves
// several characters is stored once under each.
struct ConsoleFont {
  std::string name;
  std::map<char32_t, Glyph> glyphs;
};

// Collects the decompressed bytes in chunks of up to 64 KiB; gzread gives 0 at the end and a
// negative count on an error.
std::vector<std::uint8_t> readGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw std::runtime_error("cannot open " + path);
  }
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> buffer{};
  int count = 0;
  while ((count = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + count);
  }
  // The result is kept until the file is closed, so the throw below does not leak the handle.
  const bool failed = count < 0;
  gzclose(file);
  if (failed) {
    throw std::runtime_error("cannot read " + path);
  }
  return bytes;
}

// PSF version 1: a 4-byte header, 256 or 512 glyphs, then for each glyph its Unicode characters
// as 16-bit words up to FFFFh (FFFEh starts combining sequences, which a cell cannot show).
ConsoleFont readPsf1(const std::string& path) {
  const std::vector<std::uint8_t> bytes = readGzip(path);
  // The size is tested first, so the four header bytes can be read without going past the end.
  if (bytes.size() < kPsf1HeaderSize || bytes[0] != kPsf1Magic0 || bytes[1] != kPsf1Magic1) {
    throw std::runtime_error(path + " is not a PSF 1 font");
  }
  const std::uint8_t mode = bytes[2];
  const std::size_t height = bytes[3];
  const std::size_t count = (mode & kPsf1Has512) != 0 ? 512 : 256;
  if (height != kGlyphRows || (mode & kPsf1HasTable) == 0) {
    throw std::runtime_error(path + " is not an 8x16 font with a Unicode table");
  }
  // The table starts right after the bitmaps: 256 glyphs of 16 rows put it at 4 + 256 * 16 = 4100.
  // From here on this is a read position that moves through the lists of all glyphs in turn, so
  // each list must be read to its end mark even where nothing in it is kept.
  std::size_t table = kPsf1HeaderSize + count * height;
  if (bytes.size() < table) {
    throw std::runtime_error(path + " is cut short");
  }
  ConsoleFont font{path, {}};
  for (std::size_t index = 0; index < count; ++index) {
    Glyph glyph{};
    for (std::size_t line = 0; line < height; ++line) {
      glyph[line] = bytes[kPsf1HeaderSize + index * height + line];
    }
    // The flag starts anew for each glyph; once FFFEh sets it, the rest of that glyph's list is
    // read but not stored.
    bool inSequence = false;
    while (true) {
      if (table + 2 > bytes.size()) {
        throw std::runtime_error(path + ": the Unicode table is cut short");
      }
      // Words are stored low byte first: the bytes BAh 25h give 25BAh.
      const auto word = static_cast<std::uint16_t>(bytes[table] | (bytes[table + 1] << 8));
      table += 2;
      if (word == kTableEnd) {
        break;
      }
      if (word == kTableSequence) {
        inSequence = true;
      } else if (!inSequence) {
        // Where a font lists a character twice, the first glyph stays.
        font.glyphs.try_emplace(char32_t{word}, glyph);
      }
    }
  }
  return font;
}

std::optional<Glyph> find(const std::vector<ConsoleFont>& fonts, char32_t character) {
  for (const ConsoleFont& font : fonts) {
    if (const auto found = font.glyphs.find(character); found != font.glyphs.end()) {
      return found->second;
    }
  }
  return std::nullopt;
}

// Every font is searched for the exact character before any is searched for its alternate, so an
// exact match in the last font beats an alternate in the first. A code with no glyph at all ends
// the run with an error instead of leaving a gap.
Glyph glyphFor(const std::vector<ConsoleFont>& fonts, int code) {
  const char32_t character = kCodePage437[static_cast<std::size_t>(code)];
  if (const auto glyph = find(fonts, character)) {
    return *glyph;
  }
  for (const auto& [wanted, alternate] : kAlternates) {
    if (wanted == character) {
      if (const auto glyph = find(fonts, alternate)) {
        return *glyph;
      }
    }
  }
  throw std::runtime_error("no font has a glyph for code " + std::to_string(code));
}

void writeSource(const std::string& path, const std::vector<ConsoleFont>& fonts) {
  std::ofstream out(path);
  out << "// Made by font_builder from the console fonts; not to be edited.\n"
      << "#include \"host/text_mode/built_font.h\"\n\n"
      << "namespace quorvel::host::text_mode {\n\n"
      << "const std::array<Glyph, kFontGlyphs> kBuiltCodePage437Glyphs{{\n";
  for (int code = 0; code < kFontGlyphs; ++code) {
    out << "    {{";
    const Glyph glyph = glyphFor(fonts, code);
    for (std::size_t line = 0; line < glyph.size(); ++line) {
      std::array<char, 8> hex{};
      std::snprintf(hex.data(), hex.size(), "0x%02X", glyph[line]);
      out << (line == 0 ? "" : ", ") << hex.data();
    }
    out << "}},\n";
  }
  out << "}};\n\n}  // namespace quorvel::host::text_mode\n";
  // A failed open or write leaves the stream in a failed state, so this one test after the flush
  // covers them all.
  if (!out.flush()) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: font_builder OUTPUT.cpp FONT.psf.gz...\n";
    return 2;
  }
  try {
    std::vector<ConsoleFont> fonts;
    for (int index = 2; index < argc; ++index) {
      fonts.push_back(readPsf1(argv[index]));
    }
    writeSource(argv[1], fonts);
  } catch (const std::exception& error) {
    std::cerr << "font_builder: " << error.what() << '\n';
    // A throw from glyphFor can come after part of the output is written, so the file is removed
    // and the build cannot pick up a half-made font.
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
