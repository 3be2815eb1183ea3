#include "host/web/web_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "host/text/code_page_437.h"
#include "host/screen.h"
#include "host/text/utf8.h"

namespace quorvel::host::web {
namespace {

struct KeyScan {
  std::string_view code;
  std::uint8_t scanCode;
  bool grey = false;  // sent with the extended prefix
};

// The PC's scan code of each key, by its browser name: the physical key, whatever the layout.
constexpr KeyScan kScanCodes[] = {
    {"Escape", 1},
    {"Digit1", 2},
    {"Digit2", 3},
    {"Digit3", 4},
    {"Digit4", 5},
    {"Digit5", 6},
    {"Digit6", 7},
    {"Digit7", 8},
    {"Digit8", 9},
    {"Digit9", 10},
    {"Digit0", 11},
    {"Minus", 12},
    {"Equal", 13},
    {"Backspace", 14},
    {"KeyQ", 16},
    {"KeyW", 17},
    {"KeyE", 18},
    {"KeyR", 19},
    {"KeyT", 20},
    {"KeyY", 21},
    {"KeyU", 22},
    {"KeyI", 23},
    {"KeyO", 24},
    {"KeyP", 25},
    {"BracketLeft", 26},
    {"BracketRight", 27},
    {"Enter", 28},
    {"KeyA", 30},
    {"KeyS", 31},
    {"KeyD", 32},
    {"KeyF", 33},
    {"KeyG", 34},
    {"KeyH", 35},
    {"KeyJ", 36},
    {"KeyK", 37},
    {"KeyL", 38},
    {"Semicolon", 39},
    {"Quote", 40},
    {"Backquote", 41},
    {"Backslash", 43},
    {"KeyZ", 44},
    {"KeyX", 45},
    {"KeyC", 46},
    {"KeyV", 47},
    {"KeyB", 48},
    {"KeyN", 49},
    {"KeyM", 50},
    {"Comma", 51},
    {"Period", 52},
    {"Slash", 53},
    {"NumpadMultiply", 55},
    {"Space", 57},
    {"Numpad7", 71},
    {"Numpad8", 72},
    {"Numpad9", 73},
    {"NumpadSubtract", 74},
    {"Numpad4", 75},
    {"Numpad5", 76},
    {"Numpad6", 77},
    {"NumpadAdd", 78},
    {"Numpad1", 79},
    {"Numpad2", 80},
    {"Numpad3", 81},
    {"Numpad0", 82},
    {"NumpadDecimal", 83},
    {"IntlBackslash", 86},
    {"NumpadEnter", 28, true},
    {"NumpadDivide", 53, true},
};

const KeyScan* scanOf(std::string_view code) {
  const auto found = std::find_if(std::begin(kScanCodes), std::end(kScanCodes),
                                  [code](const KeyScan& entry) { return entry.code == code; });
  return found == std::end(kScanCodes) ? nullptr : &*found;
}

std::uint8_t shiftFlags(unsigned modifiers) {
  std::uint8_t flags = 0;
  const auto set = [&](unsigned bit, std::uint8_t flag) {
    if ((modifiers & bit) != 0) {
      flags |= flag;
    }
  };
  set(modifier::kShift, shift::kShift);
  set(modifier::kCtrl, shift::kCtrl);
  set(modifier::kNumLock, shift::kNumLock);
  set(modifier::kCapsLock, shift::kCapsLock);
  return flags;
}

// The one character that `key` types, as a code page 437 code; nothing for a named key such as
// "Shift", or a character the PC cannot show. Below 128 only ASCII types itself: the control
// glyphs there are no key's character.
std::optional<std::uint8_t> typedCharacter(std::string_view key) {
  const std::vector<char32_t> points = codePoints(key);
  if (points.size() != 1) {
    return std::nullopt;
  }
  const std::optional<std::uint8_t> code = codeForCharacter(points.front());
  if (!code || (*code < 128 && (*code < ' ' || *code > '~'))) {
    return std::nullopt;
  }
  return code;
}

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kCtrlC = 3;

}  // namespace

std::optional<KeyEvent> dosKey(std::string_view code, std::string_view key, unsigned modifiers) {
  // Alt and the system key belong to the browser and the desktop; the quiz reads neither.
  if ((modifiers & (modifier::kAlt | modifier::kMeta)) != 0) {
    return std::nullopt;
  }
  const std::uint8_t flags = shiftFlags(modifiers);
  const bool ctrl = (modifiers & modifier::kCtrl) != 0;
  // Ctrl+Break is Ctrl with Pause, the grey key; the older keyboards' break is Ctrl+Scroll Lock.
  if (code == "Pause" || code == "ScrollLock") {
    if (!ctrl) {
      return std::nullopt;
    }
    const std::uint8_t prefix = code == "Pause" ? shift::kExtended : 0;
    return KeyEvent{0, scan::kScrollLock, static_cast<std::uint8_t>(flags | prefix)};
  }
  const KeyScan* const scan = scanOf(code);
  if (scan == nullptr) {
    return std::nullopt;
  }
  const auto keystroke = [&](std::uint8_t character) {
    return KeyEvent{character, scan->scanCode,
                    static_cast<std::uint8_t>(flags | (scan->grey ? shift::kExtended : 0))};
  };
  if (ctrl) {
    // Of the Ctrl keys only Ctrl+C means something to the quiz; the browser keeps the others.
    return scan->scanCode == scan::kC ? std::optional(keystroke(kCtrlC)) : std::nullopt;
  }
  if (key == "Enter") {
    return keystroke(kEnter);
  }
  if (key == "Escape") {
    return keystroke(kEscape);
  }
  if (key == "Backspace") {
    return keystroke(kBackspace);
  }
  if (const std::optional<std::uint8_t> character = typedCharacter(key)) {
    return keystroke(*character);
  }
  return std::nullopt;
}

MouseEvent canvasMouse(MouseAction action, double x, double y, double width, double height) {
  const auto cellOf = [](double position, double extent, int cells) {
    if (!(extent > 0) || !(position > 0)) {
      return 1;
    }
    const double cell = std::floor(position * cells / extent);
    return static_cast<int>(std::min(cell, static_cast<double>(cells - 1))) + 1;
  };
  return MouseEvent{action, cellOf(y, height, kScreenRows), cellOf(x, width, kScreenColumns)};
}

}  // namespace quorvel::host::web
