#pragma once

#include <spawn.h>

#include <chrono>
#include <string>
#include <string_view>

#include "host/run_end.h"

namespace quorvel::host::posix {

// Owns a file descriptor and closes it when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  int release();
  // Closes now; the errno of a failed close, or 0.
  int close();

 private:
  int fd_ = -1;
};

// The spawn attributes of a helper command (lp, lpstat): it starts with the signals as a fresh
// process has them, not as the game set them.
class FreshSignals {
 public:
  FreshSignals();
  ~FreshSignals();
  FreshSignals(const FreshSignals&) = delete;
  FreshSignals& operator=(const FreshSignals&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// The descriptor that a wait on the device watches besides: -1 without `endRequests`.
int wakeDescriptor(const EndRequests* endRequests);

// For a wait that the wake descriptor cut short: where the program must end, says in the log
// (standard error, while the screen is up) that the job is abandoned, and lets ProgramInterrupted
// through; otherwise returns, and the wait goes on.
void abandonIfEnding(EndRequests& endRequests, std::string_view deviceName);

// Writes all bytes to a descriptor that may be non-blocking, waiting at most `timeOut` for the
// other side to take more, and ending the wait as `endRequests` (unless null) asks. Throws
// PrinterFailure: timeOut, or deviceError when writing fails.
void writeToDevice(int fd, std::string_view bytes, std::chrono::milliseconds timeOut,
                   std::string_view deviceName, EndRequests* endRequests);

// The system's text for an errno value.
std::string errorText(int error);

}  // namespace quorvel::host::posix
