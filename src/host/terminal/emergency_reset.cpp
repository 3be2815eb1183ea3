#include "host/terminal/emergency_reset.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "host/terminal/terminal_writer.h"

namespace quorvel::host::terminal {
namespace {

constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Armed {
  int terminal = -1;
  int stderrCopy = -1;
  termios settings{};
  int descriptorFlags = -1;
  std::array<char, 256> bytes{};
  std::size_t byteCount = 0;
};

Armed armed;
std::atomic<bool> isArmed{false};
std::atomic<bool> givenBack{false};
std::array<struct sigaction, kCrashSignals.size()> previousActions{};
std::terminate_handler previousTerminate = nullptr;
bool exitHookInstalled = false;

void resetNow() {
  if (!isArmed.exchange(false) || terminalOutOfReach()) {
    return;
  }
  // Nothing here may wait on a terminal that takes no output: held output is let go, the bytes
  // go without blocking, and the settings do not wait for the output to drain. The flags are
  // those from before the program took the terminal: a write of the program's may have been cut
  // short with the descriptor non-blocking for it.
  releaseHeldOutput(armed.terminal);
  const int flags = armed.descriptorFlags;
  if (flags >= 0) {
    fcntl(armed.terminal, F_SETFL, flags | O_NONBLOCK);
  }
  [[maybe_unused]] const ssize_t written =
      write(armed.terminal, armed.bytes.data(), armed.byteCount);
  if (flags >= 0) {
    fcntl(armed.terminal, F_SETFL, flags);
  }
  tcsetattr(armed.terminal, TCSANOW, &armed.settings);
  tcflush(armed.terminal, TCIFLUSH);
  if (armed.stderrCopy >= 0) {
    dup2(armed.stderrCopy, STDERR_FILENO);
  }
}

void onCrash(int signalNumber) {
  resetNow();
  // The handler was reset to the default on entry: raised again, the signal ends the process
  // as it would have, core dump included.
  raise(signalNumber);
}

[[noreturn]] void onTerminate() {
  resetNow();
  if (previousTerminate != nullptr) {
    previousTerminate();
  }
  std::abort();
}

}  // namespace

void armEmergencyReset(int terminalDescriptor, const termios& settings, int descriptorFlags,
                       std::string_view resetBytes, int stderrDescriptor) {
  armed.terminal = terminalDescriptor;
  armed.stderrCopy = stderrDescriptor;
  armed.settings = settings;
  armed.descriptorFlags = descriptorFlags;
  armed.byteCount = std::min(resetBytes.size(), armed.bytes.size());
  std::copy_n(resetBytes.begin(), armed.byteCount, armed.bytes.begin());
  isArmed = true;
  for (std::size_t at = 0; at < kCrashSignals.size(); ++at) {
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    sigaction(kCrashSignals[at], &action, &previousActions[at]);
  }
  previousTerminate = std::set_terminate(onTerminate);
  if (!exitHookInstalled) {
    exitHookInstalled = std::atexit(resetNow) == 0;
  }
}

TerminalGivenBack::TerminalGivenBack() {
  givenBack = true;
}

TerminalGivenBack::~TerminalGivenBack() {
  givenBack = false;
}

bool terminalOutOfReach() {
  if (givenBack) {
    return true;
  }
  const pid_t foreground = tcgetpgrp(STDOUT_FILENO);
  return foreground > 0 && foreground != getpgrp();
}

void endFromSignalHandler(int exitStatus) {
  if (isArmed || terminalOutOfReach()) {
    resetNow();
    _exit(exitStatus);
  }
}

void resetTerminalNow() {
  resetNow();
}

void disarmEmergencyReset() {
  isArmed = false;
  for (std::size_t at = 0; at < kCrashSignals.size(); ++at) {
    sigaction(kCrashSignals[at], &previousActions[at], nullptr);
  }
  std::set_terminate(previousTerminate);
}

}  // namespace quorvel::host::terminal
