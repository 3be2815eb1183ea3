#pragma once

#include <stdexcept>

namespace quorvel::host {

// Thrown out of a wait when the program must end at once: an interrupt key before the key traps
// are on, or a terminating signal. main restores the terminal and exits with `exitStatus`.
class ProgramInterrupted : public std::runtime_error {
 public:
  explicit ProgramInterrupted(int exitStatus)
      : std::runtime_error("program interrupted"), exitStatus_(exitStatus) {}
  int exitStatus() const { return exitStatus_; }

 private:
  int exitStatus_;
};

// Lets a backend's long wait on a device (a printer that takes its data slowly, an lp that does not
// end) end with the program: what may end it from outside, a signal, makes the wake descriptor
// readable, and the wait then asks.
class EndRequests {
 public:
  virtual ~EndRequests() = default;
  // Readable once something arrived that may end the program; -1 while nothing can.
  virtual int wakeDescriptor() const = 0;
  // Throws ProgramInterrupted where what arrived ends the program; keeps the rest for the front
  // end's next wait.
  virtual void endIfRequested() = 0;
};

inline constexpr int kInterruptExitStatus = 130;

// The exit status of a program that a signal ended, as a shell reports it.
constexpr int signalExitStatus(int signalNumber) {
  return 128 + signalNumber;
}

}  // namespace quorvel::host
