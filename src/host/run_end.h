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

inline constexpr int kInterruptExitStatus = 130;

// The exit status of a program that a signal ended, as a shell reports it.
constexpr int signalExitStatus(int signalNumber) {
  return 128 + signalNumber;
}

}  // namespace quorvel::host
