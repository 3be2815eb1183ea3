#include "host/terminal/stderr_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace quorvel::host::terminal {

std::filesystem::path logFilePath(const EnvironmentLookup& environment) {
  std::filesystem::path state;
  // The base directory standard counts only absolute paths.
  if (const std::optional<std::string> home = environment("XDG_STATE_HOME");
      home && std::filesystem::path(*home).is_absolute()) {
    state = *home;
  } else if (const std::optional<std::string> userHome = environment("HOME"); userHome) {
    state = std::filesystem::path(*userHome) / ".local" / "state";
  } else {
    state = std::filesystem::temp_directory_path();
  }
  return state / "quorvel" / "quorvel.log";
}

StderrLog::StderrLog(const std::filesystem::path& path) {
  std::fflush(stderr);
  original_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  int log = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (log < 0) {
    log = open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  if (log >= 0) {
    dup2(log, STDERR_FILENO);
    close(log);
  }
}

StderrLog::~StderrLog() {
  std::fflush(stderr);
  if (original_ >= 0) {
    dup2(original_, STDERR_FILENO);
    close(original_);
  }
}

}  // namespace quorvel::host::terminal
