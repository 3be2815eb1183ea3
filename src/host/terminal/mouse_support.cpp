#include "host/terminal/mouse_support.h"

#include <ncurses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace quorvel::host::terminal {
namespace {

constexpr std::string_view kNoInputTerminal =
    "standard input is not a terminal; run it in a terminal";
constexpr std::string_view kWindowAdvice = ", or use --display window";
constexpr std::string_view kNoOutputTerminal =
    "standard output is not a terminal; run it in a terminal without redirecting its output";
constexpr std::string_view kNoTermSet =
    "TERM is not set; set it to the terminal's type, for example TERM=xterm-256color";
constexpr std::string_view kNoTerminfo =
    "no terminfo database was found; install ncurses-base, or set TERMINFO to where one is";
// Most terminal types beyond the common few come with ncurses-term.
constexpr std::string_view kUnknownTermAdvice =
    " has no terminfo entry here; install ncurses-term, or use TERM=xterm-256color";
constexpr std::string_view kNoMouseAdvice =
    " does not report the mouse; use a terminal that does, such as xterm, with "
    "TERM=xterm-256color";

bool hasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

std::optional<std::string> whyNoMouse(bool windowPossible) {
  if (isatty(STDIN_FILENO) == 0) {
    return std::string(kNoInputTerminal) + std::string(windowPossible ? kWindowAdvice : "");
  }
  if (isatty(STDOUT_FILENO) == 0) {
    return std::string(kNoOutputTerminal);
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return std::string(kNoTermSet);
  }
  const std::string named = "TERM=" + std::string(term);
  int error = 0;
  // With an error pointer, setupterm reports an unknown terminal there instead of printing.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return error < 0 ? std::string(kNoTerminfo) : named + std::string(kUnknownTermAdvice);
  }
  // kmous is the start of the terminal's mouse report; XM, where present, how to switch it on.
  const bool reports = hasString("kmous") || hasString("XM");
  del_curterm(cur_term);
  if (!reports) {
    return named + std::string(kNoMouseAdvice);
  }
  return std::nullopt;
}

}  // namespace quorvel::host::terminal
