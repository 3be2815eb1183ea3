#pragma once

#include <chrono>
#include <string_view>

namespace quorvel::host::posix {

enum class WriteEnd {
  done,
  failed,    // the descriptor refused: `error` says why
  timedOut,  // a non-blocking descriptor took nothing for the whole patience
  woken,     // the wake descriptor had something to read first
};

struct WriteResult {
  WriteEnd end = WriteEnd::done;
  int error = 0;
  std::size_t written = 0;
};

// The one way bytes go out to a descriptor: again after a signal and after a short write. A
// non-blocking descriptor that takes nothing is waited for, at most `patience` from the last
// progress; the wait also ends when `wakeDescriptor` (unless -1) has something to read, so a
// signal's pipe can cut it short.
WriteResult writeAll(int fd, std::string_view bytes,
                     std::chrono::milliseconds patience = std::chrono::milliseconds::zero(),
                     int wakeDescriptor = -1);

// Waits until `fd` takes output, at most `patience`; ends early like writeAll.
WriteEnd waitUntilWritable(int fd, std::chrono::milliseconds patience, int wakeDescriptor = -1);

}  // namespace quorvel::host::posix
