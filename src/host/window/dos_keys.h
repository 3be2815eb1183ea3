#pragma once

#include <cstdint>
#include <optional>

#include "host/input.h"

namespace quorvel::host::window {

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
std::optional<KeyEvent> keyDown(int usbUsage, const HeldKeys& held);

// The keystroke of a typed character, with the scan code of the key that typed it. Nothing for
// a character that code page 437 lacks, or one typed with Ctrl or Alt held.
std::optional<KeyEvent> textKey(char32_t character, int usbUsage, const HeldKeys& held);

}  // namespace quorvel::host::window
