#include "host/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace quorvel::host::terminal {
namespace {

// SIGCONT keeps its default of continuing the process; it is caught for a redraw after the
// process was stopped from outside.
constexpr std::array<int, 7> kCaughtSignals{SIGINT,  SIGQUIT,  SIGTERM, SIGHUP,
                                            SIGTSTP, SIGWINCH, SIGCONT};

int pipeEnds[2] = {-1, -1};

void onSignal(int signalNumber) {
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

SignalPipe::SignalPipe() {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  for (std::size_t at = 0; at < kCaughtSignals.size(); ++at) {
    catchSignal(kCaughtSignals[at], &previous_[at]);
  }
}

SignalPipe::~SignalPipe() {
  for (std::size_t at = 0; at < kCaughtSignals.size(); ++at) {
    sigaction(kCaughtSignals[at], &previous_[at], nullptr);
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

void SignalPipe::stopProcess() {
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Here again once the shell has continued the process.
  catchSignal(SIGTSTP, nullptr);
}

}  // namespace quorvel::host::terminal
