/*
 * Runs the machine once and reports how it ended, exceptions included, as a RunEnd.
 */
#include "app/run_quiz.h"

#include <exception>

#include "host/run_end.h"

namespace quorvel::app {

RunEnd runQuiz(const quiz::HostParts& parts) {
  // Declared outside the try so its last frame can be read after a failure.
  quiz::Machine machine(parts);
  RunEnd end;
  try {
    machine.run();
  } catch (const host::ProgramInterrupted& interrupted) {
    end.exitStatus = interrupted.exitStatus();
  } catch (const std::exception& failure) {
    end.failure = failure.what();
  }
  end.lastFrame = machine.currentFrame();
  end.exportedFile = machine.exportedFile();
  return end;
}

}  // namespace quorvel::app
