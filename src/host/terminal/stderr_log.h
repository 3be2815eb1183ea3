#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorvel::host::terminal {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Where what goes to standard error is kept while the screen is up:
// $XDG_STATE_HOME/quorvel/quorvel.log, or ~/.local/state/quorvel/quorvel.log.
std::filesystem::path logFilePath(const EnvironmentLookup& environment);

// Points file descriptor 2 at the log for as long as it lives. Libraries write there behind the
// program's back (ALSA does, with no sound card), and nothing may write over the screen. Where
// the log cannot be opened, that output is dropped.
class StderrLog {
 public:
  explicit StderrLog(const std::filesystem::path& path);
  ~StderrLog();
  StderrLog(const StderrLog&) = delete;
  StderrLog& operator=(const StderrLog&) = delete;

  // The standard error the program was started with.
  int originalDescriptor() const { return original_; }

 private:
  int original_ = -1;
};

}  // namespace quorvel::host::terminal
