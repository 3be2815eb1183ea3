#pragma once

#include <csignal>
#include <vector>

namespace quorvel::host::terminal {

// The signals that matter while the screen is up reach the program through a pipe that its waits
// watch, so the handler does nothing but write a byte and the program acts on them between its
// steps: interrupt and quit from outside, termination, hangup, suspend and continue, resize.
// One instance at a time; it installs its handlers before the terminal library starts, which
// then leaves these signals alone.
class SignalPipe {
 public:
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int readDescriptor() const;
  // The signals that have arrived since the last call, oldest first.
  std::vector<int> take();
  // Stops the process as Ctrl+Z does in a shell, and returns once it is continued.
  void stopProcess();

 private:
  struct sigaction previous_[7];
};

}  // namespace quorvel::host::terminal
