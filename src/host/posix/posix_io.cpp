#include "host/posix/posix_io.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/posix/write_all.h"
#include "host/printer.h"

namespace quorvel::host::posix {
namespace {

constexpr const char* kJobAbandoned = "print job abandoned, as the game was ended";

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  close();
}

int FileDescriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int FileDescriptor::close() {
  if (fd_ < 0) {
    return 0;
  }
  // The descriptor is gone even when close reports an error, so it is never closed twice.
  const int result = ::close(release());
  return result == 0 ? 0 : errno;
}

std::string errorText(int error) {
  return std::strerror(error);
}

FreshSignals::FreshSignals() {
  posix_spawnattr_init(&attributes_);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes_, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
    sigaddset(&defaults, signal);
  }
  posix_spawnattr_setsigdefault(&attributes_, &defaults);
  posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

FreshSignals::~FreshSignals() {
  posix_spawnattr_destroy(&attributes_);
}

int wakeDescriptor(const EndRequests* endRequests) {
  return endRequests != nullptr ? endRequests->wakeDescriptor() : -1;
}

void abandonIfEnding(EndRequests& endRequests, std::string_view deviceName) {
  try {
    endRequests.endIfRequested();
  } catch (const ProgramInterrupted&) {
    const std::string line = "quorvel: " + std::string(deviceName) + ": " + kJobAbandoned + "\n";
    writeAll(STDERR_FILENO, line);
    throw;
  }
}

void writeToDevice(int fd, std::string_view bytes, std::chrono::milliseconds timeOut,
                   std::string_view deviceName, EndRequests* endRequests) {
  // The time-out counts from the last progress: a slow printer that keeps taking data is fine.
  WriteResult result;
  for (std::size_t sent = 0;; sent += result.written) {
    result = writeAll(fd, bytes.substr(sent), timeOut, wakeDescriptor(endRequests));
    if (result.end != WriteEnd::woken) {
      break;
    }
    // What does not end the program (a resize, say) waits for the front end; the write goes on.
    abandonIfEnding(*endRequests, deviceName);
  }
  if (result.end == WriteEnd::timedOut) {
    throw PrinterFailure(PrinterFailureKind::timeOut,
                         std::string(deviceName) + ": no data taken in time");
  }
  if (result.end != WriteEnd::done) {
    throw PrinterFailure(PrinterFailureKind::deviceError,
                         std::string(deviceName) + ": " + errorText(result.error));
  }
}

}  // namespace quorvel::host::posix
