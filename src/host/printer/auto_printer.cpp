#include "host/printer/auto_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "host/kit/wait_time.h"
#include "host/posix/posix_io.h"
#include "host/printer/lp_printer.h"
#include "host/printer/path_printer.h"

extern char** environ;

namespace quorvel::host::printer {

using posix::FileDescriptor;
using posix::FreshSignals;

namespace {

constexpr const char* kLpstatCommand = "lpstat";
// What lpstat says, untranslated, when there is a default queue.
constexpr std::string_view kDefaultDestination = "system default destination: ";
constexpr std::string_view kUntranslated = "LC_ALL=C";
// More than any answer of lpstat -d.
constexpr std::size_t kAnswerLimit = 4096;

// The environment for lpstat: ours, with its messages untranslated so they can be read.
std::vector<std::string> untranslatedEnvironment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    // LC_ALL must not appear twice, or it is open which one lpstat reads. LANG and the other LC_
    // variables may stay, since LC_ALL outranks them.
    if (!entry.starts_with("LC_ALL=") && !entry.starts_with("LANGUAGE=")) {
      variables.emplace_back(entry);
    }
  }
  variables.emplace_back(kUntranslated);
  return variables;
}

// lpstat -d's standard output, or nothing when it could not run, failed or took too long.
std::optional<std::string> lpstatAnswer(std::chrono::milliseconds timeOut) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  FileDescriptor answer(ends[0]);
  FileDescriptor answerEnd(ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The copy made by dup2 has no close-on-exec flag, so it stays open in lpstat while the pipe
  // ends themselves do not.
  posix_spawn_file_actions_adddup2(&actions, answerEnd.get(), STDOUT_FILENO);
  // "No destinations added" and the like are what this asks about, not failures to log.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  std::vector<std::string> environment = untranslatedEnvironment();
  // These point into the strings of `environment`, which must be complete before the first pointer
  // is taken and stay alive until the spawn.
  std::vector<char*> envp;
  for (std::string& variable : environment) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  const FreshSignals signals;
  char* argv[] = {const_cast<char*>(kLpstatCommand), const_cast<char*>("-d"), nullptr};
  pid_t child = -1;
  const int error =
      posix_spawnp(&child, kLpstatCommand, &actions, signals.get(), argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end has to go, or read would not report the end of the answer even after
  // lpstat exits.
  answerEnd.close();
  if (error != 0) {
    return std::nullopt;
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeOut;
  std::string text;
  bool complete = false;
  while (!complete) {
    const int left = kit::waitMilliseconds(deadline - Clock::now());
    pollfd wanted{answer.get(), POLLIN, 0};
    // With no time left the 0 stands for a time-out, and the loop ends without a poll.
    const int ready = left > 0 ? ::poll(&wanted, 1, left) : 0;
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      break;
    }
    char bytes[512];
    const ssize_t count = ::read(answer.get(), bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    // The size is checked before a piece is added, so 4096 bytes can still grow to 4096 + 512 =
    // 4608; one more piece then breaks off and the answer is dropped. Of the ways out of this
    // loop, only a read of 0, the end of the output, makes the answer complete.
    if (count <= 0 || text.size() > kAnswerLimit) {
      complete = count == 0;
      break;
    }
    text.append(bytes, static_cast<std::size_t>(count));
  }
  if (!complete) {
    ::kill(child, SIGKILL);
  }
  int status = 0;
  // The child is collected whether it was killed or not, so it does not stay behind as a zombie.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return text;
}

// A job into the stand-in file, which marks the file as written once the job went in whole.
class FileJob : public PrintJob {
 public:
  FileJob(std::unique_ptr<PrintJob> job, bool& written) : job_(std::move(job)), written_(written) {}

  void write(std::string_view bytes) override { job_->write(bytes); }
  void finish() override {
    // When this throws, the flag keeps its old value.
    job_->finish();
    written_ = true;
  }

 private:
  std::unique_ptr<PrintJob> job_;
  bool& written_;
};

}  // namespace

bool defaultQueueConfigured(std::chrono::milliseconds timeOut) {
  const std::optional<std::string> answer = lpstatAnswer(timeOut);
  if (!answer || !answer->starts_with(kDefaultDestination)) {
    return false;
  }
  // For "system default destination: office" and a line end, the 28 characters of the prefix go
  // and "office" is left: true. A bare line end or nothing after the prefix names no queue: false.
  const std::string_view queue = std::string_view(*answer).substr(kDefaultDestination.size());
  return !queue.empty() && queue.front() != '\n';
}

AutoPrinter::AutoPrinter(std::filesystem::path standInFile, std::chrono::milliseconds queryTimeOut,
                         EndRequests* endRequests)
    : standInFile_(std::move(standInFile)),
      queryTimeOut_(queryTimeOut),
      endRequests_(endRequests) {}

std::unique_ptr<PrintJob> AutoPrinter::beginJob() {
  // A null `chosen_` marks the first job; later jobs do not ask lpstat again, even if the queues
  // have changed since.
  if (!chosen_) {
    toFile_ = !defaultQueueConfigured(queryTimeOut_);
    // The cast gives both branches one type, as pointers to two different printers have none in
    // common.
    chosen_ = toFile_ ? std::unique_ptr<Printer>(std::make_unique<PathPrinter>(
                            standInFile_, kDeviceTimeOut, PathOrigin::standIn, endRequests_))
                      : std::make_unique<LpPrinter>(std::nullopt, kLpTimeOut, endRequests_);
  }
  if (!toFile_) {
    return chosen_->beginJob();
  }
  std::error_code ignored;
  // A folder that cannot be made shows as the file failing to open.
  std::filesystem::create_directories(standInFile_.parent_path(), ignored);
  return std::make_unique<FileJob>(chosen_->beginJob(), fileWritten_);
}

std::optional<std::filesystem::path> AutoPrinter::fileWritten() const {
  // Once set, this stays set, even when a later job fails.
  if (!fileWritten_) {
    return std::nullopt;
  }
  return standInFile_;
}

}  // namespace quorvel::host::printer
