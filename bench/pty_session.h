#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::bench {

using Clock = std::chrono::steady_clock;

// Bytes the program wrote to its terminal, with the moment they were read.
struct Output {
  Clock::time_point at;
  std::string bytes;
};

// The real program on a pseudo-terminal of its own, 80x25 as an xterm: what it writes is read
// as it comes, each read stamped, and input is written as the terminal would send it.
class PtySession {
 public:
  // Starts `arguments` (the program first) with these variables added to the environment.
  PtySession(const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  Clock::time_point startedAt() const { return startedAt_; }

  void send(std::string_view bytes);
  // Reads until nothing has come for `quiet`, or until `limit` has passed; all reads are kept.
  std::vector<Output> readUntilQuiet(Clock::duration quiet, Clock::duration limit);
  // Reads until the first output arrives, then on until it has been quiet for `quiet`.
  std::vector<Output> readBurst(Clock::duration quiet, Clock::duration limit);
  // Waits for the program to end; its exit status, or 128 and the signal.
  int waitForExit();

 private:
  // One read, or nothing when the deadline comes first or the terminal is closed.
  std::optional<Output> readOnce(Clock::time_point deadline);

  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point startedAt_;
  bool exited_ = false;
  int status_ = 0;
};

std::size_t byteCount(const std::vector<Output>& reads);
std::string joined(const std::vector<Output>& reads);

}  // namespace quorvel::bench
