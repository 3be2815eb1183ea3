#include "host/terminal/mouse_support.h"

#include <ncurses.h>
#include <term.h>
#include <unistd.h>

namespace quorvel::host::terminal {
namespace {

bool hasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

bool terminalReportsMouse() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    return false;
  }
  int error = 0;
  // With an error pointer, setupterm reports an unknown terminal there instead of printing.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return false;
  }
  // kmous is the start of the terminal's mouse report; XM, where present, how to switch it on.
  const bool reports = hasString("kmous") || hasString("XM");
  del_curterm(cur_term);
  return reports;
}

}  // namespace quorvel::host::terminal
