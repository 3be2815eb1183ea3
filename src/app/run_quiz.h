#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/screen.h"
#include "quiz/machine.h"

namespace quorvel::app {

// How a run of the quiz ended.
struct RunEnd {
  // 0 when the quiz ended itself; else the status that ended it at once (host::ProgramInterrupted).
  int exitStatus = 0;
  // What stopped the quiz when it failed.
  std::optional<std::string> failure;
  // The screen as the steps drew it last, without the pointer: what stays when the run is over.
  host::Frame lastFrame;
  // The file that the questions were exported to, if any.
  std::optional<std::filesystem::path> exportedFile;
};

// The one run of the quiz, from start-up to its end, on the parts a main has put together for
// its front end; every main calls it, then leaves the end to its front end.
RunEnd runQuiz(const quiz::HostParts& parts);

}  // namespace quorvel::app
