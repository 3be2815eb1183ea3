#include "host/terminal/terminal_writer.h"

#include <fcntl.h>
#include <termios.h>

namespace quorvel::host::terminal {

using posix::waitUntilWritable;
using posix::writeAll;

void releaseHeldOutput(int fd) {
  // TCOON alone restarts only output that TCOOFF stopped; after TCOOFF it restarts any.
  tcflow(fd, TCOOFF);
  tcflow(fd, TCOON);
}

WriteEnd waitForTerminal(int fd, int wakeDescriptor, std::chrono::milliseconds patience) {
  if (waitUntilWritable(fd, std::chrono::milliseconds::zero()) == WriteEnd::done) {
    return WriteEnd::done;
  }
  releaseHeldOutput(fd);
  return waitUntilWritable(fd, patience, wakeDescriptor);
}

WriteResult writeToTerminal(int fd, std::string_view bytes, int wakeDescriptor,
                            std::chrono::milliseconds patience) {
  // The terminal's open file is shared with the shell and with the program's input, so it is
  // non-blocking only for this write.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  }
  WriteResult result;
  result.end = waitForTerminal(fd, wakeDescriptor, patience);
  if (result.end == WriteEnd::done) {
    result = writeAll(fd, bytes, patience, wakeDescriptor);
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
    fcntl(fd, F_SETFL, flags);
  }
  return result;
}

}  // namespace quorvel::host::terminal
