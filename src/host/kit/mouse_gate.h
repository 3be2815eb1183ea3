#pragma once

#include <optional>

#include "host/input.h"

namespace quorvel::host::terminal {

// Which mouse reports reach the program. The terminal can be larger than the 80x25 screen, and
// while the window is too small the player cannot see what they click: presses there are not
// passed on. A release is passed only after a press that was, so the driver never sees a release
// on its own, and it is not lost when the pointer has left the screen.
class MouseGate {
 public:
  std::optional<MouseEvent> pass(const MouseEvent& mouse, bool held);

 private:
  bool pressPassed_ = false;
};

}  // namespace quorvel::host::terminal
