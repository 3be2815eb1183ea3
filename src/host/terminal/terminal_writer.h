#pragma once

#include <chrono>
#include <string_view>

#include "host/posix/write_all.h"

namespace quorvel::host::terminal {

using posix::WriteEnd;
using posix::WriteResult;

// How long the terminal may take no output at all before it counts as gone.
inline constexpr std::chrono::milliseconds kTerminalPatience{10'000};

// Writes to the terminal without ever waiting for good: the write is non-blocking, a terminal
// that takes nothing for `patience` counts as gone, and a signal on `wakeDescriptor` cuts the
// wait short.
WriteResult writeToTerminal(int fd, std::string_view bytes, int wakeDescriptor = -1,
                            std::chrono::milliseconds patience = kTerminalPatience);

// Waits until the terminal takes output. Output held by a Ctrl+S from before the program took
// the terminal (with output flow control off, nothing else holds it) is let go first.
WriteEnd waitForTerminal(int fd, int wakeDescriptor = -1,
                         std::chrono::milliseconds patience = kTerminalPatience);

// Lets go of output held by flow control. Safe in a signal handler.
void releaseHeldOutput(int fd);

}  // namespace quorvel::host::terminal
