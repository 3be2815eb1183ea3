#include "host/printer/posix_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/printer.h"

namespace quorvel::host::printer {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // The old descriptor must go before its number is overwritten, or it would leak; an error from
    // this close is dropped.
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

void writeAll(int fd, std::string_view bytes, std::chrono::milliseconds timeOut,
              std::string_view deviceName) {
  using Clock = std::chrono::steady_clock;
  // The time-out counts from the last progress: a slow printer that keeps taking data is fine.
  Clock::time_point deadline = Clock::now() + timeOut;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      deadline = Clock::now() + timeOut;
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && errno != EAGAIN) {
      throw PrinterFailure(PrinterFailureKind::deviceError,
                           std::string(deviceName) + ": " + errorText(errno));
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd wanted{fd, POLLOUT, 0};
    if (left <= 0 || (::poll(&wanted, 1, static_cast<int>(left)) == 0)) {
      throw PrinterFailure(PrinterFailureKind::timeOut,
                           std::string(deviceName) + ": no data taken in time");
    }
    // poll failing with EINTR, or reporting an error on the descriptor: the next write tells.
  }
}

}  // namespace quorvel::host::printer
