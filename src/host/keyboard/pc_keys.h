#pragma once

// The PC keyboard's names: the shift flags, scan codes and control characters that the program
// and its front ends speak of, and the keystrokes made of them.

#include <cstdint>

#include "host/input.h"

namespace quorvel::host::keyboard {

// Shift-state byte of a keystroke, as the PC keyboard reports it.
namespace shift {
inline constexpr std::uint8_t kShift = 1 | 2;  // either Shift key counts as both
inline constexpr std::uint8_t kCtrl = 4;
inline constexpr std::uint8_t kAlt = 8;
inline constexpr std::uint8_t kScrollLock = 16;
inline constexpr std::uint8_t kNumLock = 32;
inline constexpr std::uint8_t kCapsLock = 64;
inline constexpr std::uint8_t kExtended = 128;  // sent with the extended prefix
}  // namespace shift

// Scan codes of the keys the program names.
namespace scan {
inline constexpr std::uint8_t kEscape = 1;
inline constexpr std::uint8_t kBackspace = 14;
inline constexpr std::uint8_t kTab = 15;
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kC = 46;
inline constexpr std::uint8_t kScrollLock = 70;  // with Ctrl: the Break key
}  // namespace scan

// The characters of the keys that type a control code.
namespace control {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;
}  // namespace control

// Keys with fixed meanings to the program.
inline constexpr KeyEvent kEnterKey{control::kEnter, scan::kEnter, 0};
inline constexpr KeyEvent kEscapeKey{control::kEscape, scan::kEscape, 0};
inline constexpr KeyEvent kBackspaceKey{control::kBackspace, scan::kBackspace, 0};
inline constexpr KeyEvent kTabKey{control::kTab, scan::kTab, 0};
// Ctrl+Break of the enhanced keyboard, no lock on: what a terminal's Ctrl+C, Ctrl+\ and SIGINT
// stand for. The console ends the program on it until the quiz has trapped it.
inline constexpr KeyEvent kBreakKey{0, scan::kScrollLock, shift::kCtrl | shift::kExtended};

}  // namespace quorvel::host::keyboard
