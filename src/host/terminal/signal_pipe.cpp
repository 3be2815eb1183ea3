#include "host/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "host/run_end.h"
#include "host/terminal/emergency_reset.h"

namespace quorvel::host::terminal {
namespace {

// Those the program acts on otherwise.
constexpr std::array<int, 5> kActedOnSignals{SIGINT, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT};
// Beside the real-time signals, whose numbers the C library tells only at run time.
constexpr std::array<int, 13> kEndingSignals{SIGTERM,   SIGHUP,  SIGUSR1,  SIGUSR2, SIGALRM,
                                             SIGVTALRM, SIGPROF, SIGXCPU,  SIGTRAP, SIGSYS,
                                             SIGIO,     SIGPWR,  SIGSTKFLT};
// Read in the handler, so taken once.
const int firstRealTimeSignal = SIGRTMIN;
const int lastRealTimeSignal = SIGRTMAX;

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t endAtOnce = 0;

void onSignal(int signalNumber) {
  // Stopped or in the background, the program would only be stopped again by the terminal it
  // means to give back before it ends: it ends here.
  if (endsTheProgram(signalNumber) && (endAtOnce != 0 || terminalOutOfReach())) {
    endFromSignalHandler(signalExitStatus(signalNumber));
  }
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds enough to wake the program; losing a repeat does no harm.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = savedErrno;
}

void catchSignal(int signalNumber, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, previous);
}

}  // namespace

bool endsTheProgram(int signalNumber) {
  return std::find(kEndingSignals.begin(), kEndingSignals.end(), signalNumber) !=
             kEndingSignals.end() ||
         (signalNumber >= firstRealTimeSignal && signalNumber <= lastRealTimeSignal);
}

SignalPipe::SignalPipe() {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  std::vector<int> caught(kActedOnSignals.begin(), kActedOnSignals.end());
  caught.insert(caught.end(), kEndingSignals.begin(), kEndingSignals.end());
  for (int realTime = firstRealTimeSignal; realTime <= lastRealTimeSignal; ++realTime) {
    caught.push_back(realTime);
  }
  for (const int signalNumber : caught) {
    struct sigaction previous {};
    catchSignal(signalNumber, &previous);
    previous_.emplace_back(signalNumber, previous);
  }
}

SignalPipe::~SignalPipe() {
  for (const auto& [signalNumber, previous] : previous_) {
    sigaction(signalNumber, &previous, nullptr);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

int SignalPipe::readDescriptor() const {
  return pipeEnds[0];
}

std::vector<int> SignalPipe::take() {
  std::vector<int> arrived;
  unsigned char bytes[64];
  ssize_t count = 0;
  while ((count = read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
    arrived.insert(arrived.end(), bytes, bytes + count);
  }
  return arrived;
}

bool SignalPipe::jobControl() {
  // The kernel drops a stop for a process group that no process of the session outside it can
  // continue: the first ancestor outside the group must be of the same session.
  const pid_t group = getpgrp();
  const pid_t session = getsid(0);
  pid_t ancestor = getppid();
  while (ancestor > 1 && getpgid(ancestor) == group) {
    std::ifstream stat("/proc/" + std::to_string(ancestor) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state parent ...: the name may hold blanks and brackets, so from its last ')'.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
      return false;
    }
    std::istringstream fields(line.substr(nameEnd + 1));
    char state = 0;
    pid_t parent = 0;
    if (!(fields >> state >> parent)) {
      return false;
    }
    ancestor = parent;
  }
  return ancestor > 1 && getsid(ancestor) == session;
}

void SignalPipe::stopProcess() {
  // The whole process group, as the terminal driver stops it on Ctrl+Z: a shell that runs the
  // game without exec waits for it, and only once it is stopped too does the job count as
  // stopped for the shell above. This process stops before kill returns, with the default
  // action, so its own handler never sees this SIGTSTP.
  signal(SIGTSTP, SIG_DFL);
  kill(0, SIGTSTP);
  // Here again once the shell has continued the process.
  catchSignal(SIGTSTP, nullptr);
}

SignalsEndAtOnce::SignalsEndAtOnce() : outer_(endAtOnce == 0) {
  endAtOnce = 1;
}

SignalsEndAtOnce::~SignalsEndAtOnce() {
  if (outer_) {
    endAtOnce = 0;
  }
}

}  // namespace quorvel::host::terminal
