#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "host/web/web_input.h"

namespace quorvel::host::web {
namespace {

using namespace modifier;

struct KeyCase {
  std::string code;
  std::string key;
  unsigned modifiers;
  std::optional<KeyEvent> expected;
};

void expectDosKeys(std::span<const KeyCase> cases) {
  for (const KeyCase& test : cases) {
    EXPECT_EQ(dosKey(test.code, test.key, test.modifiers), test.expected)
        << test.code << " \"" << test.key << "\" " << test.modifiers;
  }
}

TEST(DosKey, MapsTheKeysTheQuizReadsWithScanCodesAndShiftFlags) {
  const KeyCase cases[] = {
      {"Enter", "Enter", 0, KeyEvent{13, 28, 0}},
      {"NumpadEnter", "Enter", kNumLock, KeyEvent{13, 28, 32 | 128}},
      {"Escape", "Escape", 0, KeyEvent{27, 1, 0}},
      {"Backspace", "Backspace", 0, KeyEvent{8, 14, 0}},
      {"Digit8", "8", 0, KeyEvent{'8', 9, 0}},
      {"Digit0", "0", kCapsLock, KeyEvent{'0', 11, 64}},
      {"Numpad7", "7", kNumLock, KeyEvent{'7', 71, 32}},
      {"Period", ".", 0, KeyEvent{'.', 52, 0}},
      {"NumpadDecimal", ".", kNumLock, KeyEvent{'.', 83, 32}},
      {"Minus", "-", 0, KeyEvent{'-', 12, 0}},
      {"KeyF", "f", 0, KeyEvent{'f', 33, 0}},
      {"KeyQ", "Q", kShift, KeyEvent{'Q', 16, 3}},
      {"Space", " ", 0, KeyEvent{' ', 57, 0}},
      // The layout decides the character, the physical key the scan code (a French keyboard).
      {"KeyQ", "a", 0, KeyEvent{'a', 16, 0}},
      {"Digit2", "\xC3\xA9", 0, KeyEvent{130, 3, 0}},  // é is code page 437's 130
      // A character code page 437 does not have is no key for the quiz.
      {"Digit5", "\xE2\x82\xAC", 0, std::nullopt},  // the euro sign
      // A modifier alone, Pause alone and Scroll Lock alone queue nothing on a PC.
      {"ShiftLeft", "Shift", kShift, std::nullopt},
      {"Pause", "Pause", 0, std::nullopt},
      {"ScrollLock", "ScrollLock", 0, std::nullopt},
      // A lock key toggles its lock and queues nothing, as on the PC and in the window: the
      // lock comes with the keys after it.
      {"CapsLock", "CapsLock", kCapsLock, std::nullopt},
      {"CapsLock", "CapsLock", kCtrl, std::nullopt},
      {"NumLock", "NumLock", 0, std::nullopt},
      {"NumLock", "NumLock", kCtrl | kNumLock, std::nullopt},
  };
  expectDosKeys(cases);
}

TEST(DosKey, QueuesEveryKeyThePcQueuesAsTheWindowDoes) {
  const KeyCase cases[] = {
      {"ArrowUp", "ArrowUp", 0, KeyEvent{0, 72, 128}},
      {"ArrowUp", "ArrowUp", kShift, KeyEvent{0, 72, 131}},
      {"ArrowLeft", "ArrowLeft", kCtrl, KeyEvent{0, 115, 132}},
      {"F1", "F1", 0, KeyEvent{0, 59, 0}},
      {"F1", "F1", kShift, KeyEvent{0, 84, 3}},
      {"F10", "F10", kCtrl, KeyEvent{0, 103, 4}},
      {"Tab", "Tab", 0, KeyEvent{9, 15, 0}},
      {"Tab", "Tab", kShift, KeyEvent{0, 15, 3}},
      {"Insert", "Insert", 0, KeyEvent{0, 82, 128}},
      {"Delete", "Delete", 0, KeyEvent{0, 83, 128}},
      {"Home", "Home", 0, KeyEvent{0, 71, 128}},
      {"End", "End", 0, KeyEvent{0, 79, 128}},
      {"PageUp", "PageUp", 0, KeyEvent{0, 73, 128}},
      {"PageDown", "PageDown", 0, KeyEvent{0, 81, 128}},
      // Ctrl with a letter the browser does not keep is its control code.
      {"KeyA", "a", kCtrl, KeyEvent{1, 30, 4}},
      {"KeyL", "l", kCtrl, KeyEvent{12, 38, 4}},
      {"KeyZ", "z", kCtrl, KeyEvent{26, 44, 4}},
      {"BracketLeft", "[", kCtrl, KeyEvent{27, 26, 4}},
  };
  expectDosKeys(cases);
}

TEST(DosKey, LeavesTheBrowsersOwnShortcutsToIt) {
  const KeyCase cases[] = {
      // reload, full screen, developer tools
      {"F5", "F5", 0, std::nullopt},
      {"F5", "F5", kCtrl, std::nullopt},
      {"KeyR", "r", kCtrl, std::nullopt},
      {"KeyR", "R", kCtrl | kShift, std::nullopt},
      {"F11", "F11", 0, std::nullopt},
      {"F12", "F12", 0, std::nullopt},
      {"KeyI", "I", kCtrl | kShift, std::nullopt},
      // tabs and windows
      {"Tab", "Tab", kCtrl, std::nullopt},
      {"Tab", "Tab", kCtrl | kShift, std::nullopt},
      {"PageDown", "PageDown", kCtrl, std::nullopt},
      {"PageUp", "PageUp", kCtrl, std::nullopt},
      {"Digit3", "3", kCtrl, std::nullopt},
      {"KeyW", "w", kCtrl, std::nullopt},
      {"KeyT", "t", kCtrl, std::nullopt},
      {"KeyN", "n", kCtrl, std::nullopt},
      // zoom
      {"Equal", "=", kCtrl, std::nullopt},
      {"Equal", "+", kCtrl | kShift, std::nullopt},
      {"Minus", "-", kCtrl, std::nullopt},
      {"Digit0", "0", kCtrl, std::nullopt},
      {"NumpadAdd", "+", kCtrl, std::nullopt},
      {"NumpadSubtract", "-", kCtrl, std::nullopt},
      // menus, history and the desktop's keys
      {"KeyE", "e", kAlt, std::nullopt},
      {"ArrowLeft", "ArrowLeft", kAlt, std::nullopt},
      {"KeyL", "l", kMeta, std::nullopt},
  };
  expectDosKeys(cases);
}

TEST(DosKey, TypesACharacterWithoutAPhysicalKeyAsTheWindowDoes) {
  // An input method names no key: the character comes without a scan code.
  EXPECT_EQ(dosKey("", "\xC3\xA9", 0), (KeyEvent{130, 0, 0}));
  // Nor a key of the US layout: it stands for the key that types the same there.
  EXPECT_EQ(dosKey("", "8", 0), (KeyEvent{'8', 9, 0}));
  EXPECT_EQ(dosKey("Unidentified", "f", 0), (KeyEvent{'f', 33, 0}));
  EXPECT_EQ(dosKey("", "Enter", 0), (KeyEvent{13, 28, 0}));
  EXPECT_EQ(dosKey("", "Escape", 0), (KeyEvent{27, 1, 0}));
  EXPECT_EQ(dosKey("", "Backspace", 0), (KeyEvent{8, 14, 0}));
  EXPECT_EQ(dosKey("", "Dead", 0), std::nullopt);
}

TEST(DosKey, GivesTheBreakKeysTheFlagsTheTrapsCompare) {
  const KeyCase cases[] = {
      // Ctrl+C with the lock states the traps tell apart: 36, 68 and 100 are trapped, 4 is not.
      {"KeyC", "c", kCtrl, KeyEvent{3, 46, 4}},
      {"KeyC", "c", kCtrl | kNumLock, KeyEvent{3, 46, 36}},
      {"KeyC", "C", kCtrl | kCapsLock, KeyEvent{3, 46, 68}},
      {"KeyC", "C", kCtrl | kNumLock | kCapsLock, KeyEvent{3, 46, 100}},
      // Ctrl+Break is the grey Pause key: scan 70 with the extended prefix.
      {"Pause", "Cancel", kCtrl, KeyEvent{0, 70, 132}},
      {"Pause", "Pause", kCtrl | kNumLock | kCapsLock, KeyEvent{0, 70, 228}},
      // Ctrl+Scroll Lock, the break of the older keyboards, comes without it.
      {"ScrollLock", "ScrollLock", kCtrl, KeyEvent{0, 70, 4}},
      {"ScrollLock", "ScrollLock", kCtrl | kCapsLock, KeyEvent{0, 70, 68}},
  };
  expectDosKeys(cases);
}

struct PointCase {
  double x;
  double y;
  double width;
  double height;
  int row;
  int column;
};

TEST(CanvasMouse, FindsTheCellUnderThePointAtAnyScale) {
  const PointCase cases[] = {
      {0, 0, 720, 540, 1, 1},
      {8.99, 21.5, 720, 540, 1, 1},  // the last pixel of the first cell
      {9, 21.6, 720, 540, 2, 2},     // the first of the second
      {719.5, 539.5, 720, 540, 25, 80},
      {1440 * 70.5 / 80, 1080 * 20.5 / 25, 1440, 1080, 21, 71},  // the middle of "exit" at 2x
      {-5, -1, 720, 540, 1, 1},                                  // outside: the nearest cell
      {900, 600, 720, 540, 25, 80},
      {10, 10, 0, 0, 1, 1},  // a box not laid out yet
  };
  for (const PointCase& test : cases) {
    const MouseEvent event =
        canvasMouse(MouseAction::press, test.x, test.y, test.width, test.height);
    EXPECT_EQ(event, (MouseEvent{MouseAction::press, test.row, test.column}))
        << test.x << "," << test.y << " in " << test.width << "x" << test.height;
  }
}

}  // namespace
}  // namespace quorvel::host::web
