#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace quorvel::testing {

// Runs `body` in a child process whose files may grow to `limit` bytes at most, and tells how
// it ended: its exit status (0 when `body` gave true), or -1 for a signal (SIGXFSZ, say).
inline int withFileSizeLimit(rlim_t limit, const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit small{limit, limit};
    _exit(setrlimit(RLIMIT_FSIZE, &small) == 0 && body() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quorvel::testing
