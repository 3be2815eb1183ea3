#pragma once

#include <optional>

#include "host/input.h"

namespace quorvel::host::kit {

// Which mouse reports reach the program, in every front end. A press beside the 80x25 screen
// (a terminal larger than it, a window's bars) misses it and is not passed on; nor is a press or
// motion while the screen is `held`, when the player cannot see what they click (a terminal too
// small for it). A release is passed only after a press that was, so the driver never sees a
// release on its own, and it is not lost when the pointer has left the screen. What is passed
// lies on the screen.
class MouseGate {
 public:
  std::optional<MouseEvent> pass(const MouseEvent& mouse, bool held = false);

 private:
  bool pressPassed_ = false;
};

}  // namespace quorvel::host::kit
