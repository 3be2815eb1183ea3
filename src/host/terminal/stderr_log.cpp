#include "host/terminal/stderr_log.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "host/posix/write_all.h"

namespace quorvel::host::terminal {

using posix::writeAll;

namespace {

constexpr const char* kFolderName = "quorvel";
constexpr const char* kFileName = "quorvel.log";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// A folder of the user's own, where no one else can plant a link: made if missing, and never
// through a symbolic link.
bool ownFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder.parent_path(), ignored);
  if (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return false;
  }
  // EEXIST also covers a link or a plain file, so what is there is examined with lstat, which does
  // not follow a link. Mode 0755 passes; 0775 is refused.
  struct stat status {};
  return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The log, emptied, or -1 where it is not the user's own plain file. A file with a second link
// is another name's too, and emptying it would empty that.
int openLog(const std::filesystem::path& path) {
  if (!ownFolder(path.parent_path())) {
    return -1;
  }
  const int log =
      open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kFileMode);
  if (log < 0) {
    return -1;
  }
  struct stat status {};
  if (fstat(log, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
      status.st_uid != geteuid() || ftruncate(log, 0) != 0) {
    close(log);
    return -1;
  }
  return log;
}

}  // namespace

std::optional<std::filesystem::path> logFilePath(const EnvironmentLookup& environment) {
  // The base directory standard counts only absolute paths.
  const auto absolute = [&](const char* name) -> std::optional<std::filesystem::path> {
    const std::optional<std::string> value = environment(name);
    if (value && std::filesystem::path(*value).is_absolute()) {
      return std::filesystem::path(*value);
    }
    return std::nullopt;
  };
  std::optional<std::filesystem::path> state = absolute("XDG_STATE_HOME");
  if (!state) {
    if (const std::optional<std::filesystem::path> home = absolute("HOME")) {
      state = *home / ".local" / "state";
    } else {
      state = absolute("XDG_RUNTIME_DIR");
    }
  }
  if (!state) {
    return std::nullopt;
  }
  return *state / kFolderName / kFileName;
}

StderrLog::StderrLog(const std::optional<std::filesystem::path>& path, std::size_t limit) {
  std::fflush(stderr);
  // The copy gets number 3 or higher, clear of the standard streams, and is closed on exec.
  original_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int log = path ? openLog(*path) : -1;
  int ends[2];
  int stop[2];
  if (log >= 0 && pipe2(ends, O_CLOEXEC) == 0) {
    if (pipe2(stop, O_CLOEXEC) == 0) {
      stopRead_ = stop[0];
      stopWrite_ = stop[1];
      pipeOut_ = ends[0];
      dup2(ends[1], STDERR_FILENO);
      close(ends[1]);
      // The copier takes no signal: they all go to the quiz's thread, whose waits expect them.
      sigset_t all;
      // A new thread inherits its creator's mask, so signals are blocked before it starts and the
      // old mask is put back afterwards.
      sigset_t before;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &before);
      copier_ = std::thread([this, log, limit] { copyToLog(log, limit); });
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      return;
    }
    close(ends[0]);
    close(ends[1]);
  }
  if (log >= 0) {
    close(log);
  }
  if (const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC); nowhere >= 0) {
    dup2(nowhere, STDERR_FILENO);
    close(nowhere);
  }
}

void StderrLog::copyToLog(int log, std::size_t limit) {
  std::size_t kept = 0;
  char bytes[4096];
  for (;;) {
    pollfd watched[2] = {{pipeOut_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    const bool stopping = (watched[1].revents & POLLIN) != 0;
    // Non-blocking from here on, so that read fails once the pipe is empty and the loop ends, even
    // if another process still holds the write end.
    if (stopping) {
      // What is still in the pipe is written before the copier goes.
      fcntl(pipeOut_, F_SETFL, O_NONBLOCK);
    }
    const ssize_t count = read(pipeOut_, bytes, sizeof bytes);
    if (count > 0) {
      // With a limit of 1048576 and 1048000 kept, a read of 4096 has room for 576 and drops 3520.
      // Reading goes on past the limit, since a full pipe would block its writers.
      const std::size_t room = limit - kept;
      const std::size_t taken = std::min(room, static_cast<std::size_t>(count));
      writeAll(log, std::string_view(bytes, taken));
      kept += taken;
      continue;
    }
    if (count == 0 || stopping || errno != EINTR) {
      break;
    }
  }
  close(log);
}

StderrLog::~StderrLog() {
  // Buffered text must leave while descriptor 2 still leads to the log.
  std::fflush(stderr);
  if (original_ >= 0) {
    dup2(original_, STDERR_FILENO);
    close(original_);
  }
  if (copier_.joinable()) {
    [[maybe_unused]] const ssize_t written = write(stopWrite_, "", 1);
    copier_.join();
    close(pipeOut_);
    close(stopRead_);
    close(stopWrite_);
  }
}

}  // namespace quorvel::host::terminal
