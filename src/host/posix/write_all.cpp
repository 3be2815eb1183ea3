/*
 * Sends a buffer out piece by piece and tells how far it got and why it stopped. writeAll tries
 * write() first and turns to waitUntilWritable only on EAGAIN. When a wait ends otherwise than
 * with `done`, the count so far goes back with the reason, so a caller can go on from there.
 */
#include "host/posix/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/kit/wait_time.h"

namespace quorvel::host::posix {

WriteEnd waitUntilWritable(int fd, std::chrono::milliseconds patience, int wakeDescriptor) {
  using Clock = std::chrono::steady_clock;
  // A fixed moment, so a wait restarted after a signal gets only the time still left.
  const Clock::time_point giveUp = Clock::now() + patience;
  for (;;) {
    pollfd watched[2] = {{fd, POLLOUT, 0}, {wakeDescriptor, POLLIN, 0}};
    const int ready =
        ::poll(watched, wakeDescriptor >= 0 ? 2 : 1, kit::waitMilliseconds(giveUp - Clock::now()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return ready == 0 ? WriteEnd::timedOut : WriteEnd::failed;
    }
    // Looked at before the descriptor, so a wake wins when both are ready. Without a wake
    // descriptor this entry was not polled and keeps the 0 set above.
    if ((watched[1].revents & POLLIN) != 0) {
      return WriteEnd::woken;
    }
    // An error or hangup on the descriptor counts as writable: the next write tells.
    return WriteEnd::done;
  }
}

WriteResult writeAll(int fd, std::string_view bytes, std::chrono::milliseconds patience,
                     int wakeDescriptor) {
  WriteResult result;
  while (result.written < bytes.size()) {
    const std::string_view rest = bytes.substr(result.written);
    const ssize_t count = ::write(fd, rest.data(), rest.size());
    if (count > 0) {
      result.written += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count == 0 || errno != EAGAIN) {
      // A write that takes nothing and reports nothing: a full disk, as the C library tells it.
      result.end = WriteEnd::failed;
      result.error = count == 0 ? ENOSPC : errno;
      return result;
    }
    if (const WriteEnd waited = waitUntilWritable(fd, patience, wakeDescriptor);
        waited != WriteEnd::done) {
      result.end = waited;
      // errno is still the one poll left, as nothing has run since it failed.
      result.error = waited == WriteEnd::failed ? errno : 0;
      return result;
    }
  }
  return result;
}

}  // namespace quorvel::host::posix
