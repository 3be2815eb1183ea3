// Test tool: compares a screenshot of the window with the text mode's image of the frame the
// program wrote (QUORVEL_WINDOW_FRAME_FILE), cell by cell, the image scaled by SCALE and centred.
// Usage: window_check FRAME_FILE SCREENSHOT.ppm SCALE
// Exit status 0 when every pixel matches, 1 with the differing cells named, 2 on bad input.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/text_mode/renderer.h"

namespace {

using namespace quorvel;
using host::text_mode::kCellHeight;
using host::text_mode::kCellWidth;
using host::text_mode::kImageHeight;
using host::text_mode::kImageWidth;

// Read on its own from the file's documented form, not with the writer's code.
host::Frame readFrame(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  // A file that can't be opened fails here too, since getline on a stream that did not open
  // returns false.
  if (!std::getline(in, line) || line != "quorvel frame") {
    throw std::runtime_error(path + " is no frame file");
  }
  host::Frame frame;
  std::string word;
  std::getline(in, line);
  std::istringstream cursor(line);
  int visible = 0;
  cursor >> word >> frame.cursor.row >> frame.cursor.column >> visible;
  frame.cursor.visible = visible != 0;
  int row = 1;
  // Glyph lines and rows of cells are told apart by their prefix, so a glyph line does not advance
  // the row counter.
  while (std::getline(in, line)) {
    if (line.starts_with("glyph ")) {
      std::istringstream glyphLine(line);
      int code = 0;
      std::string bytes;
      glyphLine >> word >> code >> bytes;
      host::Glyph glyph{};
      for (std::size_t at = 0; at < glyph.size(); ++at) {
        // A glyph line that is too short throws instead of leaving zeros: with 30 digits, byte 15
        // asks for an empty substring, and stoi refuses it.
        glyph[at] = static_cast<std::uint8_t>(std::stoi(bytes.substr(at * 2, 2), nullptr, 16));
      }
      frame.loadedGlyphs.at(static_cast<std::size_t>(code)) = glyph;
      continue;
    }
    // 320 is 80 cells of four digits. The test on row stops a 26th line before it is used as an
    // index into the screen.
    if (line.size() != 320 || row > host::kScreenRows) {
      throw std::runtime_error(path + ": a row of cells is cut short");
    }
    for (int column = 1; column <= host::kScreenColumns; ++column) {
      const std::string cell = line.substr(static_cast<std::size_t>(column - 1) * 4, 4);
      frame.screen.at(row, column) =
          host::Cell{static_cast<std::uint8_t>(std::stoi(cell.substr(0, 2), nullptr, 16)),
                     static_cast<std::uint8_t>(std::stoi(cell.substr(2, 1), nullptr, 16)),
                     static_cast<std::uint8_t>(std::stoi(cell.substr(3, 1), nullptr, 16))};
    }
    ++row;
  }
  // The counter starts at 1 and moves on after each row, so 25 rows leave it at 26. Fewer rows end
  // up here; more are refused inside the loop.
  if (row != host::kScreenRows + 1) {
    throw std::runtime_error(path + ": not 25 rows");
  }
  return frame;
}

// Three bytes per pixel, row after row from the top, without padding between rows.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Binary PPM (P6) with 8-bit samples, as `import -depth 8` writes it.
Picture readPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  Picture picture;
  in >> magic;
  // The header's numbers come in the order width, height, maximum, and comment lines starting with
  // # may stand before each of them.
  for (int* field : {&picture.width, &picture.height, &maximum}) {
    while (in >> std::ws && in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
    }
    in >> *field;
  }
  // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace with std::ws
  // would also swallow first pixel bytes that happen to be 0x20 or 0x0A.
  in.get();
  if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) {
    throw std::runtime_error(path + " is no 8-bit binary PPM");
  }
  picture.rgb.resize(static_cast<std::size_t>(picture.width * picture.height * 3));
  if (!in.read(reinterpret_cast<char*>(picture.rgb.data()),
               static_cast<std::streamsize>(picture.rgb.size()))) {
    throw std::runtime_error(path + " is cut short");
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: window_check FRAME_FILE SCREENSHOT.ppm SCALE\n";
    return 2;
  }
  try {
    const host::Frame frame = readFrame(argv[1]);
    const Picture shot = readPpm(argv[2]);
    const int scale = std::stoi(argv[3]);
    // Integer division gives an odd spare pixel to the right or bottom bar: 481 spare pixels
    // become 240 on the left and 241 on the right. The window has to round the same way for the
    // cells to line up.
    const int left = (shot.width - kImageWidth * scale) / 2;
    const int top = (shot.height - kImageHeight * scale) / 2;
    if (left < 0 || top < 0) {
      std::cerr << "the screenshot is " << shot.width << "x" << shot.height
                << ", too small for scale " << scale << '\n';
      return 1;
    }
    host::text_mode::Renderer renderer;
    const std::vector<std::uint8_t>& image = renderer.render(frame);
    // The screenshot has three bytes per pixel and the rendered image four, hence the factors 3
    // here and 4 below; the image's fourth byte is not compared.
    const auto shotPixel = [&](int x, int y) {
      return &shot.rgb[static_cast<std::size_t>((y * shot.width + x) * 3)];
    };
    int wrongCells = 0;
    for (int row = 1; row <= host::kScreenRows; ++row) {
      for (int column = 1; column <= host::kScreenColumns; ++column) {
        bool same = true;
        // Bounds are in unscaled image pixels. Each one must fill a square of scale by scale
        // pixels in the screenshot: at scale 2, image pixel (10, 4) covers left + 20 to left + 21
        // and top + 8 to top + 9. The tests of same leave all four loops at the first difference.
        for (int y = (row - 1) * kCellHeight; same && y < row * kCellHeight; ++y) {
          for (int x = (column - 1) * kCellWidth; same && x < column * kCellWidth; ++x) {
            const std::uint8_t* want = &image[static_cast<std::size_t>((y * kImageWidth + x) * 4)];
            for (int dy = 0; dy < scale && same; ++dy) {
              for (int dx = 0; dx < scale && same; ++dx) {
                const std::uint8_t* got = shotPixel(left + x * scale + dx, top + y * scale + dy);
                same = got[0] == want[0] && got[1] == want[1] && got[2] == want[2];
              }
            }
          }
        }
        // The count goes up for each differing cell, but only the first ten are named, so the
        // total printed below stays right.
        if (!same && ++wrongCells <= 10) {
          std::cout << "row " << row << " column " << column << " differs\n";
        }
      }
    }
    int litBars = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        // Needed because the cell loops never look outside the image; a frame drawn in the wrong
        // place could otherwise leave remains in the bars unnoticed.
        const bool inImage = x >= left && x < left + kImageWidth * scale && y >= top &&
                             y < top + kImageHeight * scale;
        const std::uint8_t* got = shotPixel(x, y);
        litBars += !inImage && (got[0] != 0 || got[1] != 0 || got[2] != 0) ? 1 : 0;
      }
    }
    if (litBars > 0) {
      std::cout << litBars << " pixels of the bars around the image are not black\n";
    }
    if (wrongCells > 0) {
      std::cout << wrongCells << " cells differ\n";
    }
    return wrongCells == 0 && litBars == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    // The readers' exceptions and a SCALE that stoi can't read both end here, which keeps status 1
    // for pictures that were compared or did not fit.
    std::cerr << "window_check: " << error.what() << '\n';
    return 2;
  }
}
