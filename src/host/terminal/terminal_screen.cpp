#include "host/terminal/terminal_screen.h"

#include <fcntl.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/kit/wait_time.h"
#include "host/terminal/terminal_writer.h"
#include "host/terminal/text_output.h"
#include "host/terminal/wrapped_text.h"

namespace quorvel::host::terminal {
namespace {

// The pointer follows the mouse only with any-motion tracking (1003), asked here directly, with
// SGR reports (1006) for any size of window; terminals without them send the X10 form, which the
// decoder also reads. Bracketed paste (2004) keeps pasted text from acting as keys.
constexpr std::string_view kModesOn = "\x1B[?1000h\x1B[?1003h\x1B[?1006h\x1B[?2004h";
constexpr std::string_view kModesOff = "\x1B[?2004l\x1B[?1006l\x1B[?1003l\x1B[?1000l";

// Asked at the end; a terminal that does not answer is waited for this long at most.
constexpr std::string_view kCursorQuery = "\x1B[6n";
constexpr std::chrono::milliseconds kAnswerPatience{200};

// The answer to the cursor query, ESC [ row ; column R, somewhere in what was read.
bool answersCursorQuery(std::string_view read) {
  for (std::size_t at = read.find("\x1B["); at != std::string_view::npos;
       at = read.find("\x1B[", at + 1)) {
    std::size_t end = at + 2;
    int fields = 0;
    while (fields < 2) {
      const std::size_t digits = end;
      while (end < read.size() && read[end] >= '0' && read[end] <= '9') {
        ++end;
      }
      if (end == digits || end >= read.size()) {
        break;
      }
      ++fields;
      if (fields == 1 && read[end] == ';') {
        ++end;
      }
    }
    if (fields == 2 && read[end] == 'R') {
      return true;
    }
  }
  return false;
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  return value;
}

bool hasFlag(const char* name) {
  return tigetflag(name) > 0;
}

std::string_view environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view(value);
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
  originalFlags_ = fcntl(STDOUT_FILENO, F_GETFL);
  int error = 0;
  // terminfo alone: the codes are taken once, and the encoder writes every frame itself.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return false;
  }
  utf8_ = localeIsUtf8();
  TerminalCodes codes;
  codes.colours =
      chooseColourPlan(tigetnum("colors"), environmentValue("TERM"), environmentValue("COLORTERM"));
  codes.glyphs = makeGlyphTable(utf8_, utf8_ ? std::string{} : capability("acsc"));
  codes.clearScreen = capability("clear");
  if (codes.clearScreen.empty()) {
    // Every terminal that reports the mouse takes the ANSI form.
    codes.clearScreen = "\x1B[H\x1B[2J";
  }
  codes.plain = capability("sgr0");
  codes.bold = capability("bold");
  codes.reverse = capability("rev");
  codes.hideCursor = capability("civis");
  codes.showCursor = capability("cnorm");
  if (!utf8_) {
    codes.enterLineDrawing = capability("smacs");
    codes.exitLineDrawing = capability("rmacs");
  }
  codes.lastCellScrolls = hasFlag("am") && !hasFlag("xenl");
  codes.erasesInColour = hasFlag("bce") && !capability("ech").empty();
  const std::string enterScreen = capability("smcup");
  hadAlternateScreen_ = !enterScreen.empty();
  const bool linuxPalette = codes.colours.setsLinuxPalette;
  takeBytes_ = enterScreen + (utf8_ ? std::string{} : capability("enacs")) +
               (linuxPalette ? linuxPaletteCodes() : std::string{}) + std::string(kModesOn);
  resetBytes_ = std::string(kModesOff) + codes.plain + codes.exitLineDrawing + codes.showCursor +
                capability("rmcup") + std::string(linuxPalette ? kLinuxPaletteReset : "");
  del_curterm(cur_term);
  encoder_.emplace(std::move(codes));
  raw_ = original_;
  // Raw: the host reads every byte itself, Ctrl+C, Ctrl+\ and Ctrl+Z included; and what the
  // encoder writes reaches the terminal unchanged.
  cfmakeraw(&raw_);
  started_ = true;
  take();
  return true;
}

void TerminalScreen::take() {
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
  // A Ctrl+S that came while the shell's settings were in force may hold output still.
  releaseHeldOutput(STDOUT_FILENO);
  out_ += takeBytes_;
  flush();
  followResize();
}

void TerminalScreen::giveBack(bool forGood) {
  // The cursor goes below the frame first, where the shell goes on when the frame stays on
  // display.
  out_ += "\x1B[";
  out_ += std::to_string(rows_);
  out_ += "H";
  out_ += resetBytes_;
  if (forGood) {
    out_ += kCursorQuery;
  }
  flush();
  if (forGood) {
    dropReportsUntilAnswer();
  }
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  if (originalFlags_ >= 0) {
    fcntl(STDOUT_FILENO, F_SETFL, originalFlags_);
  }
}

void TerminalScreen::dropReportsUntilAnswer() {
  // The terminal answers in order: once the cursor's position comes back, every mouse report it
  // sent before it read the modes off has come too. Raw still, so nothing is echoed.
  const auto giveUp = std::chrono::steady_clock::now() + kAnswerPatience;
  std::string read;
  while (!answersCursorQuery(read)) {
    const int left = kit::waitMilliseconds(giveUp - std::chrono::steady_clock::now());
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char bytes[256];
    if (left <= 0 || poll(&input, 1, left) <= 0) {
      return;
    }
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) {
      return;
    }
    read.append(bytes, static_cast<std::size_t>(count));
  }
}

void TerminalScreen::flush() {
  // A terminal that is gone takes nothing more.
  writeToTerminal(STDOUT_FILENO, out_);
  out_.clear();
}

void TerminalScreen::pause() {
  if (!started() || paused_) {
    return;
  }
  giveBack(false);
  paused_ = true;
}

void TerminalScreen::resume() {
  if (!started() || !paused_) {
    return;
  }
  paused_ = false;
  take();
}

void TerminalScreen::reclaim() {
  if (!started() || paused_) {
    return;
  }
  take();
}

void TerminalScreen::stop() {
  if (!started()) {
    return;
  }
  if (!paused_) {
    giveBack(true);
  }
  // Input not read by now (the release of the click that ended the game, say) would reach the
  // shell as text once the mouse modes are off.
  tcflush(STDIN_FILENO, TCIFLUSH);
  started_ = false;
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
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
  encoder_->setSize(rows_, columns_);
  noticeShown_ = false;
}

bool TerminalScreen::tooSmall() const {
  return rows_ < kNeededRows || columns_ < kNeededColumns;
}

void TerminalScreen::showNotice() {
  char notice[160];
  std::snprintf(notice, sizeof notice, kTooSmallNotice, columns_, rows_);
  // Broken at blanks: the terminal itself would cut words at its edge.
  std::string noticeText;
  int row = 0;
  for (const std::string& line :
       wrapAtBlanks(notice, static_cast<std::size_t>(std::max(columns_, 1)))) {
    if (row++ < rows_) {
      noticeText += row > 1 ? "\r\n" : "";
      noticeText += line;
    }
  }
  encoder_->appendNotice(noticeText, out_);
  flush();
  noticeShown_ = true;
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
  noticeShown_ = false;
  encoder_->encode(frame, out_);
  flush();
}

std::string TerminalScreen::finalFrameText(const Frame& frame) const {
  // Row 25 is only ever blank: it is left out where it would push row 1 off a 24-row window.
  return encoder_->textRows(frame, rows_ > kScreenRows ? kScreenRows : kNeededRows);
}

}  // namespace quorvel::host::terminal
