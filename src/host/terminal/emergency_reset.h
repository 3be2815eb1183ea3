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
// From a signal handler: where the terminal is taken, gives it back and ends the process with
// `exitStatus`; otherwise returns.
void endFromSignalHandler(int exitStatus);

}  // namespace quorvel::host::terminal
