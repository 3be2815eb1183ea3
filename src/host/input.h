#pragma once

#include <cstdint>
#include <variant>

namespace quorvel::host {

// Shift-state byte of a keystroke, as the PC keyboard reports it.
namespace shift {
inline constexpr std::uint8_t kShift = 1 | 2;  // either Shift key counts as both
inline constexpr std::uint8_t kCtrl = 4;
inline constexpr std::uint8_t kAlt = 8;
inline constexpr std::uint8_t kNumLock = 32;
inline constexpr std::uint8_t kCapsLock = 64;
inline constexpr std::uint8_t kExtended = 128;  // sent with the extended prefix
}  // namespace shift

namespace scan {
inline constexpr std::uint8_t kC = 46;
inline constexpr std::uint8_t kScrollLock = 70;  // with Ctrl: the Break key
}  // namespace scan

// A keystroke: `character` is 0 for an extended key, which `scanCode` then names.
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
