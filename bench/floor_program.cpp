// The floor: a minimal ncursesw program doing the terminal's part of Quorvel's job, for the
// benchmark to hold Quorvel's figures against. It shows the frames of a file one after another,
// the first at once and the next at every mouse report (press or release) or key, with the same
// characters and colours as Quorvel shows them (with --ansi, the terminal's 16 colours instead,
// whose codes are shorter), and ends after the last. `--help` prints a line.
#define NCURSES_WIDECHAR 1
#include <ncurses.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "floor_frames.h"
#include "host/terminal/colour_mapping.h"
#include "host/text/code_page_437.h"

namespace {

using namespace quorvel;

bool ansiColours = false;

int pairOf(const host::Cell& cell, std::map<std::pair<int, int>, int>& pairs) {
  const auto depth = COLORS >= 256 && !ansiColours ? host::terminal::ColourDepth::palette256
                                                   : host::terminal::ColourDepth::standard16;
  const int foreground = host::terminal::terminalColourOf(cell.foreground, depth).number;
  const int background = host::terminal::terminalColourOf(cell.background, depth).number;
  const auto [known, added] =
      pairs.try_emplace({foreground, background}, static_cast<int>(pairs.size()) + 1);
  if (added) {
    init_extended_pair(known->second, foreground, background);
  }
  return known->second;
}

void draw(const host::Frame& frame, std::map<std::pair<int, int>, int>& pairs) {
  for (int row = 1; row <= std::min(host::kScreenRows, LINES); ++row) {
    for (int column = 1; column <= host::kScreenColumns; ++column) {
      const host::Cell& cell = frame.screen.at(row, column);
      const bool arrow = frame.pointerGlyphLoaded() && cell.character == host::kPointerCharacter;
      const wchar_t text[2] = {
          static_cast<wchar_t>(arrow ? host::text::kPointerArrow
                                     : host::text::kCodePage437[cell.character]),
          L'\0'};
      cchar_t shown{};
      int pair = pairOf(cell, pairs);
      setcchar(&shown, text, 0, 0, &pair);
      mvadd_wch(row - 1, column - 1, &shown);
    }
  }
  curs_set(0);
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || std::string_view(argv[1]) == "--help") {
    std::puts("usage: quorvel_floor [--ansi] FRAMES: shows the frames, the next at every click");
    return argc == 2 ? 0 : 2;
  }
  ansiColours = argc == 3 && std::string_view(argv[1]) == "--ansi";
  std::ifstream file(argv[argc - 1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  const std::vector<host::Frame> frames = bench::framesFrom(bytes);
  if (frames.empty()) {
    return 1;
  }
  std::setlocale(LC_CTYPE, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  mouseinterval(0);
  std::map<std::pair<int, int>, int> pairs;
  for (const host::Frame& frame : frames) {
    draw(frame, pairs);
    if (getch() == ERR) {
      break;
    }
  }
  endwin();
  return 0;
}
