/*
 * Runs a program on a pseudo-terminal of its own and holds the other end, to write input and time
 * the output. The constructor forks and starts the program; the public reads are built on one
 * timed read, which returns nothing at its deadline or once the terminal is closed. The exit
 * status is kept after the first wait, so the destructor kills and reaps only a program that has
 * not been waited for.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

namespace quorvel::bench {
namespace {

constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;

[[noreturn]] void failWith(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) {
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  // Filled before the fork, so the child has nothing left to allocate for it. The pointers borrow
  // the caller's strings, which execv still needs.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  // Taken before the fork, so launch times include the fork and the loading of the program.
  startedAt_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    failWith("forkpty");
  }
  if (pid_ == 0) {
    for (const std::string& variable : environment) {
      putenv(const_cast<char*>(variable.c_str()));
    }
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit leaves the buffered output and exit handlers copied from
    // the parent alone.
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (!exited_) {
    kill(pid_, SIGKILL);
    waitForExit();
  }
  close(master_);
}

void PtySession::send(std::string_view bytes) {
  // A write may take only part of the bytes; the rest goes out in the next round.
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0) {
      failWith("write to the terminal");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<Output> PtySession::readOnce(Clock::time_point deadline) {
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      return std::nullopt;
    }
    pollfd watched{master_, POLLIN, 0};
    // Rounded up: 0.3 ms left becomes 1 ms, where 0 would make poll return at once and the loop
    // spin.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    if (poll(&watched, 1, static_cast<int>(wait)) <= 0) {
      continue;
    }
    if ((watched.revents & POLLIN) == 0) {
      return std::nullopt;  // the program has closed the terminal
    }
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    // On Linux, reading fails with EIO once the program's side is closed, which counts as the end
    // of output.
    if (count <= 0) {
      return std::nullopt;
    }
    return Output{Clock::now(), std::string(buffer, static_cast<std::size_t>(count))};
  }
}

std::vector<Output> PtySession::readUntilQuiet(Clock::duration quiet, Clock::duration limit) {
  std::vector<Output> reads;
  const Clock::time_point giveUp = Clock::now() + limit;
  Clock::time_point lastRead = Clock::now();
  // Each read restarts the quiet period, but never past the overall limit.
  while (std::optional<Output> read = readOnce(std::min(giveUp, lastRead + quiet))) {
    lastRead = read->at;
    reads.push_back(*std::move(read));
  }
  return reads;
}

std::vector<Output> PtySession::readBurst(Clock::duration quiet, Clock::duration limit) {
  std::vector<Output> reads;
  std::optional<Output> first = readOnce(Clock::now() + limit);
  if (!first) {
    return reads;
  }
  reads.push_back(*std::move(first));
  // The limit starts again here, so a burst can take up to twice the limit.
  std::vector<Output> rest = readUntilQuiet(quiet, limit);
  reads.insert(reads.end(), rest.begin(), rest.end());
  return reads;
}

int PtySession::waitForExit() {
  if (!exited_) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by SIGKILL, signal 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    exited_ = true;
  }
  return status_;
}

std::size_t byteCount(const std::vector<Output>& reads) {
  std::size_t count = 0;
  for (const Output& read : reads) {
    count += read.bytes.size();
  }
  return count;
}

std::string joined(const std::vector<Output>& reads) {
  std::string bytes;
  for (const Output& read : reads) {
    bytes += read.bytes;
  }
  return bytes;
}

}  // namespace quorvel::bench
