#include "quiz/step.h"

#include "quiz/quiz.h"

namespace quorvel::quiz {

void runSteps(Quiz& quiz, Step first) {
  for (Step step = first; step != endProgram; step = step.run(quiz)) {
    // Trapped keys have their handlers run here, between two steps and never inside one.
    quiz.console.serviceKeyTraps();
  }
}

}  // namespace quorvel::quiz
