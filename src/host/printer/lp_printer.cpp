/*
 * Runs one lp process for each job and feeds it through a pipe. The LpJob constructor makes the
 * pipe and starts lp, write() converts and sends text, and finish() closes the pipe, waits for lp
 * to exit and turns its exit status into success or a PrinterFailure. The pipe's write end is
 * non-blocking, so a stalled lp meets the time-out. While a job lives, SIGPIPE is ignored in the
 * whole process.
 */
#include "host/printer/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "host/kit/wait_time.h"
#include "host/posix/ignored_signal.h"
#include "host/posix/posix_io.h"
#include "host/text/cp437.h"

extern char** environ;

namespace quorvel::host::printer {

using posix::abandonIfEnding;
using posix::errorText;
using posix::FileDescriptor;
using posix::FreshSignals;
using posix::IgnoredSignal;
using posix::wakeDescriptor;
using posix::writeToDevice;
using text::cp437ToUtf8;

namespace {

constexpr const char* kLpCommand = "lp";
constexpr const char* kJobTitle = "Quorvel";
constexpr std::string_view kDeviceName = "lp";
// Only when the kernel offers no process descriptor to wait on.
constexpr std::chrono::milliseconds kExitPollInterval{10};

// Holds the file actions and signal attributes for starting lp, and releases both however the
// LpJob constructor ends. `jobInput` must still be open at the spawn, as the actions are only
// recorded here and run then.
class SpawnSetup {
 public:
  explicit SpawnSetup(int jobInput) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, jobInput, STDIN_FILENO);
    // lp reports its request id on standard output, which would land on the player's screen.
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing of ours (the terminal, the pipe's other end) leaks into lp.
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
  }
  ~SpawnSetup() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return signals_.get(); }

 private:
  posix_spawn_file_actions_t actions_;
  // A signal ignored here would stay ignored in lp across exec, and LpJob ignores SIGPIPE by the
  // time it starts lp.
  FreshSignals signals_;
};

class LpJob : public PrintJob {
 public:
  LpJob(const std::vector<std::string>& arguments, std::chrono::milliseconds timeOut,
        EndRequests* endRequests)
      : timeOut_(timeOut), endRequests_(endRequests) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      throw PrinterFailure(PrinterFailureKind::deviceError, "lp: " + errorText(errno));
    }
    // Local, so our copy of the read end closes when the constructor ends. If it stayed open,
    // writing to an lp that has died would fill the pipe and time out instead of failing with
    // EPIPE.
    FileDescriptor jobInput(ends[0]);
    input_ = FileDescriptor(ends[1]);
    ::fcntl(input_.get(), F_SETFL, O_NONBLOCK);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const SpawnSetup setup(jobInput.get());
    const int error = posix_spawnp(&child_, kLpCommand, setup.actions(), setup.attributes(),
                                   argv.data(), environ);
    // The spawn returns its error code directly, so errno is not consulted.
    if (error != 0) {
      child_ = -1;
      throw PrinterFailure(PrinterFailureKind::deviceMissing,
                           "cannot start lp: " + errorText(error));
    }
    // Called directly: the C library's wrapper is missing C linkage in some versions.
    childWatch_ = FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, child_, 0)));
  }

  ~LpJob() override {
    input_.close();
    // Not positive once finish() has collected lp; its process id may by then belong to another
    // process.
    if (child_ > 0) {
      // An abandoned job is not handed over: lp submits only what it read to the end.
      ::kill(child_, SIGKILL);
      reap();
    }
  }

  LpJob(const LpJob&) = delete;
  LpJob& operator=(const LpJob&) = delete;

  void write(std::string_view bytes) override {
    // Each code page 437 character is one byte, so any piece of the text converts on its own.
    // Returning means the pipe took the text, not that lp has read it.
    writeToDevice(input_.get(), cp437ToUtf8(bytes), timeOut_, kDeviceName, endRequests_);
  }

  void finish() override {
    // The close must come before the wait: lp reads until the end of its input, and each side
    // would otherwise wait for the other.
    input_.close();
    if (!waitForExit()) {
      throw PrinterFailure(PrinterFailureKind::timeOut, "lp: did not accept the job in time");
    }
    const int status = reap();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      return;
    }
    // An exit status of 1, say, counts as a refusal and gives notReady; only death by a signal
    // gives deviceError.
    if (WIFEXITED(status)) {
      throw PrinterFailure(PrinterFailureKind::notReady,
                           "lp: exited with status " + std::to_string(WEXITSTATUS(status)));
    }
    throw PrinterFailure(PrinterFailureKind::deviceError, "lp: ended by a signal");
  }

 private:
  // Whether lp ended within the time-out.
  bool waitForExit() {
    using Clock = std::chrono::steady_clock;
    // Set once, so signals and wakes that restart the loop do not lengthen the wait.
    const Clock::time_point deadline = Clock::now() + timeOut_;
    for (;;) {
      // Without a process descriptor this is the check that notices the exit. It also collects the
      // child, so `reaped_` keeps reap() from waiting for it again.
      if (!childWatch_.isOpen() && ::waitpid(child_, &status_, WNOHANG) == child_) {
        reaped_ = true;
        return true;
      }
      const int left = kit::waitMilliseconds(deadline - Clock::now());
      // With 25 ms left and no process descriptor, poll waits 10 ms before the next check; with 4
      // ms left it waits 4.
      const int wait =
          childWatch_.isOpen() ? left : std::min(left, static_cast<int>(kExitPollInterval.count()));
      // A descriptor of -1 is left out of the poll.
      pollfd watched[2] = {{childWatch_.get(), POLLIN, 0},
                           {wakeDescriptor(endRequests_), POLLIN, 0}};
      const int ready = ::poll(watched, 2, wait);
      if (ready < 0) {
        continue;  // interrupted by a signal
      }
      if ((watched[1].revents & POLLIN) != 0) {
        abandonIfEnding(*endRequests_, kDeviceName);
        continue;
      }
      if (watched[0].revents != 0) {
        return true;
      }
      // A poll that ran out only because of the short interval is no time-out; the deadline must
      // have passed too.
      if (ready == 0 && left == 0) {
        return false;
      }
    }
  }

  int reap() {
    while (!reaped_ && ::waitpid(child_, &status_, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    return status_;
  }

  std::chrono::milliseconds timeOut_;
  EndRequests* endRequests_;
  FileDescriptor input_;
  FileDescriptor childWatch_;
  pid_t child_ = -1;
  int status_ = 0;
  bool reaped_ = false;
  // A write to an lp that has died must come back as EPIPE, not end the program with SIGPIPE.
  IgnoredSignal brokenPipe_{SIGPIPE};
};

}  // namespace

LpPrinter::LpPrinter(std::optional<std::string> queue, std::chrono::milliseconds timeOut,
                     EndRequests* endRequests)
    : queue_(std::move(queue)), timeOut_(timeOut), endRequests_(endRequests) {}

// For a queue named office this gives lp -t Quorvel -d office. The name is an element of its own,
// so spaces in it need no quoting.
std::vector<std::string> LpPrinter::arguments() const {
  std::vector<std::string> arguments{kLpCommand, "-t", kJobTitle};
  if (queue_) {
    arguments.insert(arguments.end(), {"-d", *queue_});
  }
  return arguments;
}

std::unique_ptr<PrintJob> LpPrinter::beginJob() {
  return std::make_unique<LpJob>(arguments(), timeOut_, endRequests_);
}

}  // namespace quorvel::host::printer
