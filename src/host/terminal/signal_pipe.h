#pragma once

#include <csignal>
#include <utility>
#include <vector>

namespace quorvel::host::terminal {

// Whether a signal ends the program, with the terminal given back first: termination, hangup,
// and every other whose default ends a process, but SIGPIPE and SIGXFSZ, which the program
// ignores, and the signals of a crash, which the emergency reset serves.
bool endsTheProgram(int signalNumber);

// The signals that matter while the screen is up reach the program through a pipe that its waits
// watch, so the handler does nothing but write a byte and the program acts on them between its
// steps: interrupt and quit from outside, the signals that end the program, suspend and continue,
// resize. SIGCONT keeps its default of continuing the process; it is caught for a redraw after
// the process was stopped from outside. One instance at a time; it installs its handlers before
// the screen is taken.
class SignalPipe {
 public:
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int readDescriptor() const;
  // The signals that have arrived since the last call, oldest first.
  std::vector<int> take();
  // Whether a shell of this session can continue the process after a stop. Without one (a
  // program started by `exec` in a pane, say) the kernel drops Ctrl+Z's stop.
  static bool jobControl();
  // Stops the process group as Ctrl+Z does in a shell, and returns once it is continued.
  void stopProcess();

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
};

// While one lives, the signals that end the program do so in their handler, with the terminal
// given back as far as it can be: a write to a terminal that takes nothing may never return.
class SignalsEndAtOnce {
 public:
  SignalsEndAtOnce();
  ~SignalsEndAtOnce();
  SignalsEndAtOnce(const SignalsEndAtOnce&) = delete;
  SignalsEndAtOnce& operator=(const SignalsEndAtOnce&) = delete;

 private:
  bool outer_;
};

}  // namespace quorvel::host::terminal
