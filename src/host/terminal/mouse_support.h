#pragma once

namespace quorvel::host::terminal {

// The mouse driver is there when standard input and output are a terminal and terminfo says that
// terminal reports the mouse. Asked without writing anything to the terminal.
bool terminalReportsMouse();

}  // namespace quorvel::host::terminal
