#pragma once

// The PC keyboard behind every front end: physical keys, named by their USB usage (SDL's
// scancodes are USB usages, and the browser's key codes name the same keys), and the keystroke a
// PC reports for each, with Shift, Ctrl and Alt as its BIOS treats them.

#include <cstdint>
#include <optional>

#include "host/input.h"

namespace quorvel::host::keyboard {

// USB usages of the keys the front ends name.
namespace usage {
inline constexpr int kA = 4;
inline constexpr int kZ = 29;
inline constexpr int kEnter = 40;
inline constexpr int kEscape = 41;
inline constexpr int kBackspace = 42;
inline constexpr int kTab = 43;
inline constexpr int kCapsLock = 57;
inline constexpr int kF1 = 58;  // to F12 at 69
// Function key `number`, 1 to 12.
constexpr int functionKey(int number) {
  return kF1 + number - 1;
}
inline constexpr int kScrollLock = 71;
inline constexpr int kPause = 72;
inline constexpr int kInsert = 73;
inline constexpr int kHome = 74;
inline constexpr int kPageUp = 75;
inline constexpr int kDelete = 76;
inline constexpr int kEnd = 77;
inline constexpr int kPageDown = 78;
inline constexpr int kRight = 79;
inline constexpr int kLeft = 80;
inline constexpr int kDown = 81;
inline constexpr int kUp = 82;
inline constexpr int kNumLock = 83;
inline constexpr int kKeypadEnter = 88;
}  // namespace usage

// The state of the modifier and lock keys at a keystroke.
struct HeldKeys {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool numLock = false;
  bool capsLock = false;
};

// The keystroke for a key press that types no text: Enter, Escape, Backspace, Tab, Ctrl or Alt
// with a key, the break keys, the function and cursor keys. Nothing for a key that types a
// character: that keystroke comes with the text (textKey). Nothing for Caps Lock and Num Lock
// either: they only change the lock state that `held` reports.
//
// Ctrl with a letter gives its control code (1 to 26), and so do Ctrl with [ \ ] 6 and -
// (27 to 31); Ctrl, Alt or Shift with any other key gives character 0 and the code the BIOS
// reports for that combination (its own codes for the function and cursor keys with a modifier,
// and for Alt with the digit row), or else the key's scan code.
std::optional<KeyEvent> keyDown(int usbUsage, const HeldKeys& held);

// The keystroke of a typed character, with the scan code of the key that typed it. Nothing for
// a character that code page 437 lacks, or one typed with Ctrl or Alt held.
std::optional<KeyEvent> textKey(char32_t character, int usbUsage, const HeldKeys& held);

// A terminal sends characters, not keys: the key of the US layout that types a printable ASCII
// character, and whether Shift is held for it.
struct TypingKey {
  int usbUsage = 0;
  bool shifted = false;
};
std::optional<TypingKey> usKeyOf(std::uint8_t character);

// The keystrokes a terminal's characters stand for, on the US layout: a printable character as
// typed, Alt with a character (sent as Escape and the character), and a control code (0 to 31)
// as Ctrl with its key.
std::optional<KeyEvent> typedKeystroke(std::uint8_t character);
std::optional<KeyEvent> altKeystroke(std::uint8_t character);
std::optional<KeyEvent> controlKeystroke(std::uint8_t code);

}  // namespace quorvel::host::keyboard
