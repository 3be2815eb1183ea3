#pragma once

#include <termios.h>

#include <string_view>

namespace quorvel::host::terminal {

// Gives the terminal back where no destructor runs: a crash signal, std::terminate, exit() from
// somewhere deep. Armed while the screen is up, with the terminal's settings and the flags of its
// open file from before, and the bytes that switch off what the program switched on; uses only
// async-signal-safe calls.
void armEmergencyReset(int terminalDescriptor, const termios& settings, int descriptorFlags,
                       std::string_view resetBytes, int stderrDescriptor);
void disarmEmergencyReset();
// Gives the terminal back at once, without waiting on it, and disarms.
void resetTerminalNow();

// While one lives, the terminal is given back to the shell for a suspend, and an end of the
// program leaves it as the shell has it.
class TerminalGivenBack {
 public:
  TerminalGivenBack();
  ~TerminalGivenBack();
  TerminalGivenBack(const TerminalGivenBack&) = delete;
  TerminalGivenBack& operator=(const TerminalGivenBack&) = delete;
};

// Whether an end must not touch the terminal: it is given back for a suspend, or the program is
// in the background, where touching it would only stop the program again (SIGTTOU). Safe in a
// signal handler.
bool terminalOutOfReach();

// From a signal handler: where the terminal is taken, gives it back and ends the process with
// `exitStatus`; where it is out of reach, ends the process without touching it; otherwise
// returns.
void endFromSignalHandler(int exitStatus);

}  // namespace quorvel::host::terminal
