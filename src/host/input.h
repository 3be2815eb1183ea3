#pragma once

#include <cstdint>
#include <variant>

namespace quorvel::host {

// A keystroke: `character` is 0 for an extended key, which `scanCode` then names. The codes and
// flags are the PC keyboard's (host/keyboard/pc_keys.h names them).
struct KeyEvent {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  std::uint8_t shiftFlags = 0;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class MouseAction : std::uint8_t { press, release, motion };

// The left button, or the mouse moving; the cell counts from 1.
struct MouseEvent {
  MouseAction action = MouseAction::motion;
  int row = 1;
  int column = 1;

  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent>;

}  // namespace quorvel::host
