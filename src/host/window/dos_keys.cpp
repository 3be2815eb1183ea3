#include "host/window/dos_keys.h"

#include <array>
#include <utility>

#include "host/code_page_437.h"

namespace quorvel::host::window {
namespace {

// USB usages of the keys with fixed meanings.
enum Usage : int {
  kUsageA = 4,
  kUsageZ = 29,
  kUsageEnter = 40,
  kUsageEscape = 41,
  kUsageBackspace = 42,
  kUsageTab = 43,
  kUsageCapsLock = 57,
  kUsageScrollLock = 71,
  kUsagePause = 72,
  kUsageNumLock = 83,
  kUsageKeypadDivide = 84,
  kUsageKeypadPlus = 87,
  kUsageKeypadEnter = 88,
  kUsageKeypad1 = 89,
  kUsageKeypadPeriod = 99,
  kUsageNonUsBackslash = 100,
};

// Whether the key types a character when neither Ctrl nor Alt is held; the keypad's digits
// and point do so only with Num Lock on.
bool typesText(int usbUsage, bool numLock) {
  return usbUsage < kUsageCapsLock ||
         (usbUsage >= kUsageKeypadDivide && usbUsage <= kUsageKeypadPlus) ||
         (numLock && usbUsage >= kUsageKeypad1 && usbUsage <= kUsageKeypadPeriod) ||
         usbUsage == kUsageNonUsBackslash;
}

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;

// Scan codes of set 1 by USB usage, from 4 (A) to 100 (the key left of Z); 0 where a PC has no
// such key. A negative code marks a grey key, sent with the extended prefix.
constexpr std::array<int, 101> kScanCodes = [] {
  std::array<int, 101> codes{};
  constexpr std::pair<int, int> keys[] = {
      // A to Z
      {4, 30},
      {5, 48},
      {6, 46},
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
      // 1 to 9, 0
      {30, 2},
      {31, 3},
      {32, 4},
      {33, 5},
      {34, 6},
      {35, 7},
      {36, 8},
      {37, 9},
      {38, 10},
      {39, 11},
      // Enter, Escape, Backspace, Tab, space, - = [ ] \ # ; ' ` , . / and Caps Lock
      {40, 28},
      {41, 1},
      {42, 14},
      {43, 15},
      {44, 57},
      {45, 12},
      {46, 13},
      {47, 26},
      {48, 27},
      {49, 43},
      {50, 43},
      {51, 39},
      {52, 40},
      {53, 41},
      {54, 51},
      {55, 52},
      {56, 53},
      {57, 58},
      // F1 to F12
      {58, 59},
      {59, 60},
      {60, 61},
      {61, 62},
      {62, 63},
      {63, 64},
      {64, 65},
      {65, 66},
      {66, 67},
      {67, 68},
      {68, 87},
      {69, 88},
      // Print Screen, Scroll Lock, Pause (with Ctrl it is Break: 46h with the prefix)
      {70, -55},
      {71, 70},
      {72, -70},
      // Insert, Home, Page Up, Delete, End, Page Down, the arrows right, left, down, up
      {73, -82},
      {74, -71},
      {75, -73},
      {76, -83},
      {77, -79},
      {78, -81},
      {79, -77},
      {80, -75},
      {81, -80},
      {82, -72},
      // Num Lock and the keypad: / * - + Enter 1 to 9 0 .
      {83, 69},
      {84, -53},
      {85, 55},
      {86, 74},
      {87, 78},
      {88, -28},
      {89, 79},
      {90, 80},
      {91, 81},
      {92, 75},
      {93, 76},
      {94, 77},
      {95, 71},
      {96, 72},
      {97, 73},
      {98, 82},
      {99, 83},
      {100, 86},
  };
  for (const auto& [usage, scan] : keys) {
    codes[static_cast<std::size_t>(usage)] = scan;
  }
  return codes;
}();

// A key as the PC keyboard reports it: its scan code, and whether it comes with the extended
// prefix (the grey keys of the enhanced keyboard).
struct PcKey {
  std::uint8_t scanCode = 0;
  bool extended = false;
};

// The PC key of a physical key, named by its USB usage (which is also SDL's scancode).
std::optional<PcKey> pcKeyOf(int usbUsage) {
  if (usbUsage < 0 || usbUsage >= static_cast<int>(kScanCodes.size())) {
    return std::nullopt;
  }
  const int code = kScanCodes[static_cast<std::size_t>(usbUsage)];
  if (code == 0) {
    return std::nullopt;
  }
  return PcKey{static_cast<std::uint8_t>(code < 0 ? -code : code), code < 0};
}

std::uint8_t flagsOf(const HeldKeys& held, bool extended) {
  int flags = (held.shift ? shift::kShift : 0) | (held.ctrl ? shift::kCtrl : 0) |
              (held.alt ? shift::kAlt : 0) | (held.numLock ? shift::kNumLock : 0) |
              (held.capsLock ? shift::kCapsLock : 0) | (extended ? shift::kExtended : 0);
  return static_cast<std::uint8_t>(flags);
}

}  // namespace

std::optional<KeyEvent> keyDown(int usbUsage, const HeldKeys& held) {
  const std::optional<PcKey> key = pcKeyOf(usbUsage);
  if (!key) {
    return std::nullopt;
  }
  const std::uint8_t flags = flagsOf(held, key->extended);
  switch (usbUsage) {
    case kUsageEnter:
    case kUsageKeypadEnter:
      return KeyEvent{kEnter, key->scanCode, flags};
    case kUsageEscape:
      return KeyEvent{kEscape, key->scanCode, flags};
    case kUsageBackspace:
      return KeyEvent{kBackspace, key->scanCode, flags};
    case kUsageTab:
      return KeyEvent{kTab, key->scanCode, flags};
    case kUsagePause:
      // Only Break is a keystroke; Pause alone holds a PC until the next key.
      if (!held.ctrl) {
        return std::nullopt;
      }
      return KeyEvent{0, key->scanCode, flags};
    case kUsageScrollLock:
      if (!held.ctrl) {
        return std::nullopt;
      }
      return KeyEvent{0, key->scanCode, flags};
    case kUsageCapsLock:
    case kUsageNumLock:
      // A PC only toggles the lock, which later keystrokes carry in their flags; with Ctrl,
      // Num Lock is Pause, which queues nothing either.
      return std::nullopt;
    default:
      break;
  }
  if (held.ctrl && usbUsage >= kUsageA && usbUsage <= kUsageZ) {
    return KeyEvent{static_cast<std::uint8_t>(usbUsage - kUsageA + 1), key->scanCode, flags};
  }
  if (held.ctrl || held.alt || !typesText(usbUsage, held.numLock)) {
    return KeyEvent{0, key->scanCode, flags};
  }
  return std::nullopt;
}

std::optional<KeyEvent> textKey(char32_t character, int usbUsage, const HeldKeys& held) {
  const std::optional<std::uint8_t> code = codeForCharacter(character);
  // With Ctrl or Alt held the key press has made the keystroke already.
  if (!code || held.ctrl || held.alt) {
    return std::nullopt;
  }
  const std::optional<PcKey> key = pcKeyOf(usbUsage);
  return KeyEvent{*code, key ? key->scanCode : std::uint8_t{0},
                  flagsOf(held, key && key->extended)};
}

}  // namespace quorvel::host::window
