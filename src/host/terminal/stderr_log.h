#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace quorvel::host::terminal {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// What one run keeps of standard error at most; the rest is dropped.
inline constexpr std::size_t kLogLimit = 1024 * 1024;

// Where what goes to standard error is kept while the screen is up:
// $XDG_STATE_HOME/quorvel/quorvel.log, ~/.local/state/quorvel/quorvel.log, or the user's runtime
// folder ($XDG_RUNTIME_DIR/quorvel/quorvel.log). Never a folder that others can write to: without
// any of these there is no log.
std::optional<std::filesystem::path> logFilePath(const EnvironmentLookup& environment);

// Points file descriptor 2 at the log for as long as it lives. Libraries write there behind the
// program's back (ALSA does, with no sound card), and nothing may write over the screen. The log
// is the user's own file in a folder of the user's own, written through a pipe so that no more
// than `limit` bytes of it are kept, whoever writes them (a print command, say). Where the log
// cannot be opened safely, that output is dropped.
class StderrLog {
 public:
  explicit StderrLog(const std::optional<std::filesystem::path>& path,
                     std::size_t limit = kLogLimit);
  ~StderrLog();
  StderrLog(const StderrLog&) = delete;
  StderrLog& operator=(const StderrLog&) = delete;

  // The standard error the program was started with.
  int originalDescriptor() const { return original_; }

 private:
  void copyToLog(int log, std::size_t limit);

  int original_ = -1;
  int pipeOut_ = -1;
  int stopWrite_ = -1;
  int stopRead_ = -1;
  std::thread copier_;
};

}  // namespace quorvel::host::terminal
