#include "host/web/web_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "host/keyboard/pc_keys.h"
#include "host/keyboard/usb_keys.h"
#include "host/screen.h"
#include "host/text/utf8.h"

namespace quorvel::host::web {
namespace {

using keyboard::HeldKeys;

struct CodeUsage {
  std::string_view code;
  int usbUsage;
};

// The browser's name of each physical key, whatever the layout, as its USB usage: the keyboard's
// table gives the PC's codes from there.
constexpr CodeUsage kUsages[] = {
    {"KeyA", 4},
    {"KeyB", 5},
    {"KeyC", 6},
    {"KeyD", 7},
    {"KeyE", 8},
    {"KeyF", 9},
    {"KeyG", 10},
    {"KeyH", 11},
    {"KeyI", 12},
    {"KeyJ", 13},
    {"KeyK", 14},
    {"KeyL", 15},
    {"KeyM", 16},
    {"KeyN", 17},
    {"KeyO", 18},
    {"KeyP", 19},
    {"KeyQ", 20},
    {"KeyR", 21},
    {"KeyS", 22},
    {"KeyT", 23},
    {"KeyU", 24},
    {"KeyV", 25},
    {"KeyW", 26},
    {"KeyX", 27},
    {"KeyY", 28},
    {"KeyZ", 29},
    {"Digit1", 30},
    {"Digit2", 31},
    {"Digit3", 32},
    {"Digit4", 33},
    {"Digit5", 34},
    {"Digit6", 35},
    {"Digit7", 36},
    {"Digit8", 37},
    {"Digit9", 38},
    {"Digit0", 39},
    {"Enter", 40},
    {"Escape", 41},
    {"Backspace", 42},
    {"Tab", 43},
    {"Space", 44},
    {"Minus", 45},
    {"Equal", 46},
    {"BracketLeft", 47},
    {"BracketRight", 48},
    {"Backslash", 49},
    {"Semicolon", 51},
    {"Quote", 52},
    {"Backquote", 53},
    {"Comma", 54},
    {"Period", 55},
    {"Slash", 56},
    {"CapsLock", 57},
    {"F1", 58},
    {"F2", 59},
    {"F3", 60},
    {"F4", 61},
    {"F5", 62},
    {"F6", 63},
    {"F7", 64},
    {"F8", 65},
    {"F9", 66},
    {"F10", 67},
    {"F11", 68},
    {"F12", 69},
    {"PrintScreen", 70},
    {"ScrollLock", 71},
    {"Pause", 72},
    {"Insert", 73},
    {"Home", 74},
    {"PageUp", 75},
    {"Delete", 76},
    {"End", 77},
    {"PageDown", 78},
    {"ArrowRight", 79},
    {"ArrowLeft", 80},
    {"ArrowDown", 81},
    {"ArrowUp", 82},
    {"NumLock", 83},
    {"NumpadDivide", 84},
    {"NumpadMultiply", 85},
    {"NumpadSubtract", 86},
    {"NumpadAdd", 87},
    {"NumpadEnter", 88},
    {"Numpad1", 89},
    {"Numpad2", 90},
    {"Numpad3", 91},
    {"Numpad4", 92},
    {"Numpad5", 93},
    {"Numpad6", 94},
    {"Numpad7", 95},
    {"Numpad8", 96},
    {"Numpad9", 97},
    {"Numpad0", 98},
    {"NumpadDecimal", 99},
    {"IntlBackslash", 100},
};

std::optional<int> usageOf(std::string_view code) {
  const auto found = std::find_if(std::begin(kUsages), std::end(kUsages),
                                  [code](const CodeUsage& entry) { return entry.code == code; });
  if (found == std::end(kUsages)) {
    return std::nullopt;
  }
  return found->usbUsage;
}

// The browser's name of the physical key with that USB usage; empty for one the page has no name
// for.
std::string_view codeOf(int usbUsage) {
  const auto found =
      std::find_if(std::begin(kUsages), std::end(kUsages),
                   [usbUsage](const CodeUsage& entry) { return entry.usbUsage == usbUsage; });
  return found == std::end(kUsages) ? std::string_view{} : found->code;
}

// The physical key of an event. Virtual keyboards, input methods and synthetic events may name
// none: the key is then Enter, Backspace or Escape by its name, or the key of the US layout that
// types the same character, as a terminal's characters are read.
std::string_view physicalCode(std::string_view code, std::string_view key) {
  if (!code.empty() && code != "Unidentified") {
    return code;
  }
  if (key == "Enter" || key == "Backspace" || key == "Escape") {
    return key;
  }
  if (key.size() != 1) {
    return {};
  }
  const std::optional<keyboard::TypingKey> typing =
      keyboard::usKeyOf(static_cast<std::uint8_t>(key.front()));
  return typing ? codeOf(typing->usbUsage) : std::string_view{};
}

HeldKeys heldOf(unsigned modifiers) {
  return HeldKeys{.shift = (modifiers & modifier::kShift) != 0,
                  .ctrl = (modifiers & modifier::kCtrl) != 0,
                  .numLock = (modifiers & modifier::kNumLock) != 0,
                  .capsLock = (modifiers & modifier::kCapsLock) != 0};
}

// The one character that `key` types; nothing for a named key such as "Shift".
std::optional<char32_t> typedCharacter(std::string_view key) {
  const std::vector<char32_t> points = text::codePoints(key);
  if (points.size() != 1) {
    return std::nullopt;
  }
  return points.front();
}

// Below 128 only ASCII types itself: the control glyphs there are no key's character.
bool isTypedText(const KeyEvent& key) {
  return key.character >= 128 || (key.character >= ' ' && key.character <= '~');
}

// The browser's own shortcuts, which the page never takes, so that a player can still reload,
// switch and close tabs, zoom, go full screen and open the developer tools: F5, F11, F12;
// Ctrl with R, F5, Tab, the page keys, the digits (tab switching), W, T and N (which browsers do
// not let a page have anyway), and with = + - 0 for the zoom; every Ctrl+Shift key (the
// browser's second layer: reopened tabs, private windows, developer tools); and every key with
// Alt or the system key (menus, back and forward, the desktop's shortcuts). Every other key goes
// to the quiz's keyboard queue, as the PC keyboard would queue it in the window.
bool keptByTheBrowser(std::string_view code, unsigned modifiers) {
  if ((modifiers & (modifier::kAlt | modifier::kMeta)) != 0) {
    return true;
  }
  if (code == "F5" || code == "F11" || code == "F12") {
    return true;
  }
  if ((modifiers & modifier::kCtrl) == 0) {
    return false;
  }
  if ((modifiers & modifier::kShift) != 0) {
    return true;
  }
  constexpr std::string_view kCtrlShortcuts[] = {
      "KeyR",     "KeyW",      "KeyT",           "KeyN",   "Tab",    "PageUp",
      "PageDown", "Equal",     "Minus",          "Digit0", "Digit1", "Digit2",
      "Digit3",   "Digit4",    "Digit5",         "Digit6", "Digit7", "Digit8",
      "Digit9",   "NumpadAdd", "NumpadSubtract", "Numpad0"};
  return std::find(std::begin(kCtrlShortcuts), std::end(kCtrlShortcuts), code) !=
         std::end(kCtrlShortcuts);
}

}  // namespace

std::optional<KeyEvent> dosKey(std::string_view eventCode, std::string_view key,
                               unsigned modifiers) {
  const std::string_view code = physicalCode(eventCode, key);
  if (keptByTheBrowser(code, modifiers)) {
    return std::nullopt;
  }
  const std::optional<int> usbUsage = usageOf(code);
  const HeldKeys held = heldOf(modifiers);
  if (usbUsage) {
    if (const std::optional<KeyEvent> pressed = keyboard::keyDown(*usbUsage, held)) {
      return pressed;
    }
  }
  // A key that types a character; with no physical key named (a virtual keyboard or an input
  // method), it comes without a scan code, as in the window.
  const std::optional<char32_t> character = typedCharacter(key);
  const std::optional<KeyEvent> typed =
      character ? keyboard::textKey(*character, usbUsage.value_or(0), held) : std::nullopt;
  return typed && isTypedText(*typed) ? typed : std::nullopt;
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
