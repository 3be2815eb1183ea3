#include "host/keyboard/usb_keys.h"

#include <array>

#include "host/keyboard/pc_keys.h"
#include "host/text/code_page_437.h"

namespace quorvel::host::keyboard {
namespace {

constexpr int kKeypadDivide = 84;
constexpr int kKeypadPlus = 87;
constexpr int kKeypad1 = 89;
constexpr int kKeypadPeriod = 99;
constexpr int kNonUsBackslash = 100;
constexpr int kHighestUsage = kNonUsBackslash;

// A key as the PC keyboard reports it: the scan code of set 1, whether it comes with the
// extended prefix (the grey keys of the enhanced keyboard), and the other codes the BIOS reports
// for it with Shift, Ctrl or Alt held (0 where it reports the scan code), and the control code
// that Ctrl with it types where that is not a letter's.
struct PcKey {
  int usage = 0;
  std::uint8_t scanCode = 0;
  bool grey = false;
  std::uint8_t shifted = 0;
  std::uint8_t ctrl = 0;
  std::uint8_t alt = 0;
  std::uint8_t control = 0;
};

// The one table of the PC's keys, by USB usage from 4 (A) to 100 (the key left of Z).
constexpr PcKey kKeys[] = {
    // A to Z
    {4, 30},
    {5, 48},
    {6, scan::kC},
    {7, 32},
    {8, 18},
    {9, 33},
    {10, 34},
    {11, 35},
    {12, 23},
    {13, 36},
    {14, 37},
    {15, 38},
    {16, 50},
    {17, 49},
    {18, 24},
    {19, 25},
    {20, 16},
    {21, 19},
    {22, 31},
    {23, 20},
    {24, 22},
    {25, 47},
    {26, 17},
    {27, 45},
    {28, 21},
    {29, 44},
    // 1 to 9, 0: with Alt the BIOS reports 120 to 129; Ctrl+6 types code 30
    {.usage = 30, .scanCode = 2, .alt = 120},
    {.usage = 31, .scanCode = 3, .alt = 121},
    {.usage = 32, .scanCode = 4, .alt = 122},
    {.usage = 33, .scanCode = 5, .alt = 123},
    {.usage = 34, .scanCode = 6, .alt = 124},
    {.usage = 35, .scanCode = 7, .alt = 125, .control = 30},
    {.usage = 36, .scanCode = 8, .alt = 126},
    {.usage = 37, .scanCode = 9, .alt = 127},
    {.usage = 38, .scanCode = 10, .alt = 128},
    {.usage = 39, .scanCode = 11, .alt = 129},
    // Enter, Escape, Backspace, Tab, space, - = [ ] \ # ; ' ` , . / and Caps Lock
    {usage::kEnter, scan::kEnter},
    {usage::kEscape, scan::kEscape},
    {usage::kBackspace, scan::kBackspace},
    {usage::kTab, scan::kTab},
    {44, 57},
    {.usage = 45, .scanCode = 12, .alt = 130, .control = 31},
    {.usage = 46, .scanCode = 13, .alt = 131},
    {.usage = 47, .scanCode = 26, .control = 27},
    {.usage = 48, .scanCode = 27, .control = 29},
    {.usage = 49, .scanCode = 43, .control = 28},
    {.usage = 50, .scanCode = 43, .control = 28},
    {51, 39},
    {52, 40},
    {53, 41},
    {54, 51},
    {55, 52},
    {56, 53},
    {usage::kCapsLock, 58},
    // F1 to F12; F11 and F12 as the enhanced BIOS reports them
    {.usage = 58, .scanCode = 59, .shifted = 84, .ctrl = 94, .alt = 104},
    {.usage = 59, .scanCode = 60, .shifted = 85, .ctrl = 95, .alt = 105},
    {.usage = 60, .scanCode = 61, .shifted = 86, .ctrl = 96, .alt = 106},
    {.usage = 61, .scanCode = 62, .shifted = 87, .ctrl = 97, .alt = 107},
    {.usage = 62, .scanCode = 63, .shifted = 88, .ctrl = 98, .alt = 108},
    {.usage = 63, .scanCode = 64, .shifted = 89, .ctrl = 99, .alt = 109},
    {.usage = 64, .scanCode = 65, .shifted = 90, .ctrl = 100, .alt = 110},
    {.usage = 65, .scanCode = 66, .shifted = 91, .ctrl = 101, .alt = 111},
    {.usage = 66, .scanCode = 67, .shifted = 92, .ctrl = 102, .alt = 112},
    {.usage = 67, .scanCode = 68, .shifted = 93, .ctrl = 103, .alt = 113},
    {.usage = 68, .scanCode = 133, .shifted = 135, .ctrl = 137, .alt = 139},
    {.usage = 69, .scanCode = 134, .shifted = 136, .ctrl = 138, .alt = 140},
    // Print Screen, Scroll Lock, Pause (with Ctrl it is Break: 46h with the prefix)
    {70, 55, true},
    {usage::kScrollLock, scan::kScrollLock},
    {usage::kPause, scan::kScrollLock, true},
    // Insert, Home, Page Up, Delete, End, Page Down, the arrows right, left, down, up
    {.usage = usage::kInsert, .scanCode = 82, .grey = true, .ctrl = 146, .alt = 162},
    {.usage = usage::kHome, .scanCode = 71, .grey = true, .ctrl = 119, .alt = 151},
    {.usage = usage::kPageUp, .scanCode = 73, .grey = true, .ctrl = 132, .alt = 153},
    {.usage = usage::kDelete, .scanCode = 83, .grey = true, .ctrl = 147, .alt = 163},
    {.usage = usage::kEnd, .scanCode = 79, .grey = true, .ctrl = 117, .alt = 159},
    {.usage = usage::kPageDown, .scanCode = 81, .grey = true, .ctrl = 118, .alt = 161},
    {.usage = usage::kRight, .scanCode = 77, .grey = true, .ctrl = 116, .alt = 157},
    {.usage = usage::kLeft, .scanCode = 75, .grey = true, .ctrl = 115, .alt = 155},
    {.usage = usage::kDown, .scanCode = 80, .grey = true, .ctrl = 145, .alt = 160},
    {.usage = usage::kUp, .scanCode = 72, .grey = true, .ctrl = 141, .alt = 152},
    // Num Lock and the keypad: / * - + Enter 1 to 9 0 .
    {usage::kNumLock, 69},
    {kKeypadDivide, 53, true},
    {85, 55},
    {86, 74},
    {kKeypadPlus, 78},
    {usage::kKeypadEnter, scan::kEnter, true},
    {kKeypad1, 79},
    {90, 80},
    {91, 81},
    {92, 75},
    {93, 76},
    {94, 77},
    {95, 71},
    {96, 72},
    {97, 73},
    {98, 82},
    {kKeypadPeriod, 83},
    {kNonUsBackslash, 86},
};

constexpr std::array<const PcKey*, kHighestUsage + 1> kByUsage = [] {
  std::array<const PcKey*, kHighestUsage + 1> byUsage{};
  for (const PcKey& key : kKeys) {
    byUsage[static_cast<std::size_t>(key.usage)] = &key;
  }
  return byUsage;
}();

// The PC key of a physical key, named by its USB usage.
const PcKey* pcKeyOf(int usbUsage) {
  if (usbUsage < 0 || usbUsage > kHighestUsage) {
    return nullptr;
  }
  return kByUsage[static_cast<std::size_t>(usbUsage)];
}

// Whether the key types a character when neither Ctrl nor Alt is held; the keypad's digits
// and point do so only with Num Lock on.
bool typesText(int usbUsage, bool numLock) {
  return usbUsage < usage::kCapsLock || (usbUsage >= kKeypadDivide && usbUsage <= kKeypadPlus) ||
         (numLock && usbUsage >= kKeypad1 && usbUsage <= kKeypadPeriod) ||
         usbUsage == kNonUsBackslash;
}

std::uint8_t flagsOf(const HeldKeys& held, bool extended) {
  int flags = (held.shift ? shift::kShift : 0) | (held.ctrl ? shift::kCtrl : 0) |
              (held.alt ? shift::kAlt : 0) | (held.numLock ? shift::kNumLock : 0) |
              (held.capsLock ? shift::kCapsLock : 0) | (extended ? shift::kExtended : 0);
  return static_cast<std::uint8_t>(flags);
}

// The control code that Ctrl with the key types; 0 for none.
std::uint8_t controlCodeOf(const PcKey& key) {
  if (key.usage >= usage::kA && key.usage <= usage::kZ) {
    return static_cast<std::uint8_t>(key.usage - usage::kA + 1);
  }
  return key.control;
}

// The US layout's characters of the keys from 4 (A) to 56 (/), without and with Shift; 0 for a
// key that types none there.
constexpr int kFirstTypingUsage = usage::kA;
constexpr char kUsPlain[] = "abcdefghijklmnopqrstuvwxyz1234567890\0\0\0\0 -=[]\\\0;'`,./";
constexpr char kUsShifted[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()\0\0\0\0\0_+{}|\0:\"~<>?";
static_assert(sizeof kUsPlain == sizeof kUsShifted);

}  // namespace

std::optional<KeyEvent> keyDown(int usbUsage, const HeldKeys& held) {
  const PcKey* const key = pcKeyOf(usbUsage);
  if (key == nullptr) {
    return std::nullopt;
  }
  const std::uint8_t flags = flagsOf(held, key->grey);
  const auto keystroke = [&](std::uint8_t character, std::uint8_t code) {
    return KeyEvent{character, code != 0 ? code : key->scanCode, flags};
  };
  switch (usbUsage) {
    case usage::kEnter:
    case usage::kKeypadEnter:
      return keystroke(control::kEnter, 0);
    case usage::kEscape:
      return keystroke(control::kEscape, 0);
    case usage::kBackspace:
      return keystroke(control::kBackspace, 0);
    case usage::kTab:
      // Shift+Tab is the back tab, which types nothing.
      return keystroke(held.shift ? 0 : control::kTab, 0);
    case usage::kPause:
    case usage::kScrollLock:
      // Only Break is a keystroke; Pause alone holds a PC until the next key.
      if (!held.ctrl) {
        return std::nullopt;
      }
      return keystroke(0, 0);
    case usage::kCapsLock:
    case usage::kNumLock:
      // A PC only toggles the lock, which later keystrokes carry in their flags; with Ctrl,
      // Num Lock is Pause, which queues nothing either.
      return std::nullopt;
    default:
      break;
  }
  if (held.ctrl) {
    if (const std::uint8_t code = controlCodeOf(*key); code != 0) {
      return keystroke(code, 0);
    }
  }
  if (held.alt) {
    return keystroke(0, key->alt);
  }
  if (held.ctrl) {
    return keystroke(0, key->ctrl);
  }
  if (!typesText(usbUsage, held.numLock)) {
    return keystroke(0, held.shift ? key->shifted : 0);
  }
  return std::nullopt;
}

std::optional<KeyEvent> textKey(char32_t character, int usbUsage, const HeldKeys& held) {
  const std::optional<std::uint8_t> code = text::codeForCharacter(character);
  // With Ctrl or Alt held the key press has made the keystroke already.
  if (!code || held.ctrl || held.alt) {
    return std::nullopt;
  }
  const PcKey* const key = pcKeyOf(usbUsage);
  return KeyEvent{*code, key != nullptr ? key->scanCode : std::uint8_t{0},
                  flagsOf(held, key != nullptr && key->grey)};
}

std::optional<TypingKey> usKeyOf(std::uint8_t character) {
  if (character == 0) {
    return std::nullopt;
  }
  for (std::size_t at = 0; at + 1 < sizeof kUsPlain; ++at) {
    if (kUsPlain[at] == static_cast<char>(character) ||
        kUsShifted[at] == static_cast<char>(character)) {
      return TypingKey{kFirstTypingUsage + static_cast<int>(at),
                       kUsShifted[at] == static_cast<char>(character)};
    }
  }
  return std::nullopt;
}

std::optional<KeyEvent> typedKeystroke(std::uint8_t character) {
  const std::optional<TypingKey> key = usKeyOf(character);
  if (!key) {
    return std::nullopt;
  }
  return textKey(character, key->usbUsage, HeldKeys{.shift = key->shifted});
}

std::optional<KeyEvent> altKeystroke(std::uint8_t character) {
  const std::optional<TypingKey> key = usKeyOf(character);
  if (!key) {
    return std::nullopt;
  }
  return keyDown(key->usbUsage, HeldKeys{.alt = true});
}

std::optional<KeyEvent> controlKeystroke(std::uint8_t code) {
  constexpr std::uint8_t kFirstNonControl = 32;
  if (code >= kFirstNonControl) {
    return std::nullopt;
  }
  const std::optional<TypingKey> key = usKeyOf(static_cast<std::uint8_t>(code + '@'));
  if (!key) {
    return std::nullopt;
  }
  return keyDown(key->usbUsage, HeldKeys{.ctrl = true});
}

}  // namespace quorvel::host::keyboard
