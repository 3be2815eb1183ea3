#pragma once

namespace quorvel::quiz {

struct Quiz;

// A step of the quiz does its work and names the step that follows; the loop in runSteps runs
// them, so a session of any length runs in constant stack.
struct Step {
  Step (*run)(Quiz&) = nullptr;

  friend bool operator==(const Step&, const Step&) = default;
};

// Ends the program at once, leaving the screen as the last step drew it.
inline constexpr Step endProgram{};

void runSteps(Quiz& quiz, Step first);

}  // namespace quorvel::quiz
