#include "host/terminal/terminal_screen.h"

#define NCURSES_WIDECHAR 1
#include <ncurses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

#include "host/code_page_437.h"
#include "host/terminal/legacy_glyphs.h"
#include "host/terminal/terminal_writer.h"
#include "host/terminal/text_output.h"
#include "host/terminal/wrapped_text.h"

namespace quorvel::host::terminal {
namespace {

// ncurses, asked for the mouse with TERM=xterm-256color, turns on click reports only. The pointer
// follows the mouse only with any-motion tracking (1003), asked here directly, with SGR
// reports (1006) for any size of window; terminals without them send the X10 form, which the
// decoder also reads. Bracketed paste (2004) keeps pasted text from acting as keys.
constexpr std::string_view kModesOn = "\x1B[?1000h\x1B[?1003h\x1B[?1006h\x1B[?2004h";
constexpr std::string_view kModesOff = "\x1B[?2004l\x1B[?1006l\x1B[?1003l\x1B[?1000l";

constexpr int kDirectColours = 0x1000000;

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  return value;
}

std::string withNumber(const std::string& format, int number) {
  if (format.empty()) {
    return {};
  }
  const char* text = tiparm(format.c_str(), number);
  return text == nullptr ? std::string{} : std::string(text);
}

bool representable(char32_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(character), &state) !=
         static_cast<std::size_t>(-1);
}

}  // namespace

TerminalScreen::~TerminalScreen() {
  stop();
}

bool TerminalScreen::start() {
  if (started()) {
    return true;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0 ||
      tcgetattr(STDIN_FILENO, &original_) != 0) {
    return false;
  }
  utf8_ = localeIsUtf8();
  // The window's real size, even where LINES and COLUMNS are set in the environment.
  use_tioctl(TRUE);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    return false;
  }
  set_term(screen_);
  // Raw: the host reads every byte itself, Ctrl+C, Ctrl+\ and Ctrl+Z included.
  raw();
  noecho();
  nonl();
  // ncurses would cut a refresh short while input is waiting; the pointer's motion keeps input
  // waiting, so the screen would lag behind.
  typeahead(-1);
  hadAlternateScreen_ = !capability("smcup").empty();
  if (has_colors() == TRUE) {
    start_color();
    use_default_colors();
    depth_ = COLORS >= kDirectColours ? ColourDepth::direct
             : COLORS >= 256          ? ColourDepth::palette256
             : COLORS >= 16           ? ColourDepth::standard16
                                      : ColourDepth::basic8;
  }
  prepareGlyphs();
  prepareFinalCodes();
  resetBytes_ = std::string(kModesOff) + plainCode_ + capability("cnorm") + capability("rmcup");
  rows_ = LINES;
  columns_ = COLS;
  refresh();
  writeModes(true);
  return true;
}

void TerminalScreen::prepareGlyphs() {
  const auto glyphOf = [this](char32_t character, LegacyGlyph legacy) {
    Glyph glyph;
    if (utf8_ || representable(character)) {
      glyph.wide = static_cast<wchar_t>(character);
    } else if (legacy.lineDrawing != 0) {
      glyph.lineDrawing = NCURSES_ACS(legacy.lineDrawing);
    } else {
      glyph.wide = static_cast<wchar_t>(legacy.ascii);
    }
    return glyph;
  };
  for (std::size_t code = 0; code < glyphs_.size(); ++code) {
    glyphs_[code] = glyphOf(kCodePage437[code], kLegacyGlyphs[code]);
  }
  pointerArrow_ = glyphOf(kPointerArrow, kLegacyPointerArrow);
}

void TerminalScreen::prepareFinalCodes() {
  plainCode_ = capability("sgr0");
  const std::string foreground = capability("setaf");
  const std::string background = capability("setab");
  const std::string bold = capability("bold");
  const std::string reverse = capability("rev");
  for (int colour = 0; colour < 16; ++colour) {
    const TerminalColour shown = terminalColourOf(colour, depth_);
    foregroundCodes_[static_cast<std::size_t>(colour)] =
        (shown.bold ? bold : std::string{}) +
        (depth_ == ColourDepth::none ? std::string{} : withNumber(foreground, shown.number));
  }
  for (int colour = 0; colour < 8; ++colour) {
    backgroundCodes_[static_cast<std::size_t>(colour)] =
        depth_ == ColourDepth::none
            ? (colour != 0 ? reverse : std::string{})
            : withNumber(background, terminalColourOf(colour, depth_).number);
  }
}

void TerminalScreen::writeModes(bool on) const {
  // A terminal that is gone takes nothing more.
  writeToTerminal(STDOUT_FILENO, on ? kModesOn : kModesOff);
}

void TerminalScreen::pause() {
  if (!started() || paused_) {
    return;
  }
  writeModes(false);
  endwin();
  paused_ = true;
}

void TerminalScreen::resume() {
  if (!started() || !paused_) {
    return;
  }
  paused_ = false;
  // A Ctrl+S that came while the shell's settings were in force may hold output still.
  reset_prog_mode();
  releaseHeldOutput(STDOUT_FILENO);
  // The first refresh after endwin takes the terminal again: program modes, alternate screen.
  clearok(curscr, TRUE);
  refresh();
  writeModes(true);
  followResize();
}

void TerminalScreen::reclaim() {
  if (!started() || paused_) {
    return;
  }
  reset_prog_mode();
  releaseHeldOutput(STDOUT_FILENO);
  writeModes(true);
  followResize();
}

void TerminalScreen::stop() {
  if (!started()) {
    return;
  }
  if (!paused_) {
    writeModes(false);
    endwin();
  }
  // Input not read by now (the release of the click that ended the game, say) would reach the
  // shell as text once the mouse modes are off.
  tcflush(STDIN_FILENO, TCIFLUSH);
  delscreen(screen_);
  screen_ = nullptr;
  paused_ = false;
}

DecoderSettings TerminalScreen::decoderSettings() const {
  return DecoderSettings{utf8_, original_.c_cc[VINTR], original_.c_cc[VQUIT],
                         original_.c_cc[VSUSP]};
}

void TerminalScreen::followResize() {
  if (!started()) {
    return;
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  rows_ = LINES;
  columns_ = COLS;
  clearok(curscr, TRUE);
  forgetShown();
  noticeShown_ = false;
}

bool TerminalScreen::tooSmall() const {
  return rows_ < kNeededRows || columns_ < kNeededColumns;
}

TerminalScreen::CellStyle TerminalScreen::styleOf(const Cell& cell) {
  const int foreground = cell.foreground & 15;
  const int background = cell.background & 7;
  if (depth_ == ColourDepth::none) {
    return {0, static_cast<unsigned long>((background != 0 ? A_REVERSE : 0) |
                                          (foreground >= 8 ? A_BOLD : 0))};
  }
  const TerminalColour front = terminalColourOf(foreground, depth_);
  const TerminalColour back = terminalColourOf(background, depth_);
  const std::pair<int, int> key{front.number, back.number};
  auto known = pairs_.find(key);
  if (known == pairs_.end()) {
    const int next = static_cast<int>(pairs_.size()) + 1;
    // Pairs are made as colours are met; a terminal with few of them runs out only for
    // combinations the quiz never shows.
    const int pair =
        next < COLOR_PAIRS && init_extended_pair(next, front.number, back.number) == OK ? next : 0;
    known = pairs_.emplace(key, pair).first;
  }
  return {known->second, static_cast<unsigned long>(front.bold ? A_BOLD : 0)};
}

void TerminalScreen::drawCell(int row, int column, const Cell& cell, bool pointerGlyphLoaded) {
  const Glyph& glyph = pointerGlyphLoaded && cell.character == kPointerCharacter
                           ? pointerArrow_
                           : glyphs_[cell.character];
  const CellStyle style = styleOf(cell);
  if (glyph.lineDrawing != 0) {
    mvaddch(row - 1, column - 1,
            static_cast<chtype>(glyph.lineDrawing | style.attributes |
                                static_cast<unsigned long>(COLOR_PAIR(style.pair))));
    return;
  }
  const wchar_t text[2] = {glyph.wide, L'\0'};
  cchar_t shown{};
  int pair = style.pair;
  setcchar(&shown, text, static_cast<attr_t>(style.attributes), 0, &pair);
  mvadd_wch(row - 1, column - 1, &shown);
}

void TerminalScreen::showNotice() {
  erase();
  char notice[160];
  std::snprintf(notice, sizeof notice, kTooSmallNotice, columns_, rows_);
  // Broken at blanks: the terminal itself would cut words at its edge.
  int row = 0;
  for (const std::string& line :
       wrapAtBlanks(notice, static_cast<std::size_t>(std::max(columns_, 1)))) {
    if (row < rows_) {
      mvaddstr(row++, 0, line.c_str());
    }
  }
  curs_set(0);
  refresh();
  noticeShown_ = true;
  shownValid_ = false;
}

void TerminalScreen::show(const Frame& frame) {
  if (!started() || paused_) {
    return;
  }
  if (tooSmall()) {
    if (!noticeShown_) {
      showNotice();
    }
    return;
  }
  if (!shownValid_) {
    erase();
  }
  noticeShown_ = false;
  const int visibleRows = std::min(kScreenRows, rows_);
  const bool glyphChanged = frame.pointerGlyphLoaded() != shownPointerGlyph_;
  for (int row = 1; row <= visibleRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.screen.at(row, column);
      if (!shownValid_ || cell != shown_.at(row, column) ||
          (glyphChanged && cell.character == kPointerCharacter)) {
        drawCell(row, column, cell, frame.pointerGlyphLoaded());
      }
    }
  }
  shown_ = frame.screen;
  shownValid_ = true;
  shownPointerGlyph_ = frame.pointerGlyphLoaded();
  if (frame.cursor.visible && frame.cursor.row <= visibleRows) {
    curs_set(1);
    move(frame.cursor.row - 1, frame.cursor.column - 1);
  } else {
    curs_set(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

std::string TerminalScreen::finalFrameText(const Frame& frame) const {
  // Row 25 is only ever blank: it is left out where it would push row 1 off a 24-row window.
  const int rows = rows_ > kScreenRows ? kScreenRows : kNeededRows;
  std::string out;
  for (int row = 1; row <= rows; ++row) {
    int style = -1;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.screen.at(row, column);
      const int cellStyle = (cell.foreground & 15) | (cell.background & 7) << 4;
      if (cellStyle != style) {
        out += plainCode_;
        out += foregroundCodes_[cell.foreground & 15u];
        out += backgroundCodes_[cell.background & 7u];
        style = cellStyle;
      }
      out += encodeCode(cell.character, frame.pointerGlyphLoaded(), utf8_);
    }
    out += plainCode_;
    out += '\n';
  }
  return out;
}

}  // namespace quorvel::host::terminal
