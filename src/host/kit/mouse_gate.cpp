/*
 * Clamps each mouse report to the screen, then passes or drops it by its action, with one
 * remembered flag tying a release to an earlier passed press.
 */
#include "host/kit/mouse_gate.h"

#include <algorithm>

#include "host/screen.h"

namespace quorvel::host::kit {

std::optional<MouseEvent> MouseGate::pass(const MouseEvent& mouse, bool held) {
  const MouseEvent onScreen{mouse.action, std::clamp(mouse.row, 1, kScreenRows),
                            std::clamp(mouse.column, 1, kScreenColumns)};
  switch (mouse.action) {
    case MouseAction::press:
      // A clamped copy that differs means the press was off screen: row 30 becomes 25.
      if (held || onScreen != mouse) {
        return std::nullopt;
      }
      pressPassed_ = true;
      return mouse;
    case MouseAction::release:
      if (!pressPassed_) {
        return std::nullopt;
      }
      pressPassed_ = false;
      return onScreen;
    case MouseAction::motion:
      if (held) {
        return std::nullopt;
      }
      return onScreen;
  }
  return std::nullopt;
}

}  // namespace quorvel::host::kit
