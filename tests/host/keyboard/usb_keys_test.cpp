/*
 * Compares keyDown and textKey with tables of expected keystrokes. The two share the work: keyDown
 * answers a key press at once when the key gives no text or a modifier changes its meaning, and
 * gives nothing for a key whose text follows; textKey then pairs that text with the key's scan
 * code. A keystroke must come from one of them and not from both, or it would be queued twice. The
 * tables are independent rows, each checked on its own.
 */
#include "host/keyboard/usb_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel::host::keyboard {
namespace {

// USB usages (SDL's scancodes) of the keys below.
constexpr int kA = 4;
constexpr int kC = 6;
constexpr int kFive = 34;
constexpr int kEnter = 40;
constexpr int kEscape = 41;
constexpr int kBackspace = 42;
constexpr int kMinus = 45;
constexpr int kPeriod = 55;
constexpr int kF1 = 58;
constexpr int kCapsLock = 57;
constexpr int kScrollLock = 71;
constexpr int kPause = 72;
constexpr int kUp = 82;
constexpr int kNumLock = 83;
constexpr int kKeypadEnter = 88;
constexpr int kKeypadFive = 93;

// The members are set by position: Shift, Ctrl, Alt, Num Lock, Caps Lock. A change of their order
// in HeldKeys would silently alter the meaning of these constants.
constexpr HeldKeys kNone{};
constexpr HeldKeys kCtrl{false, true, false, false, false};
constexpr HeldKeys kCtrlNum{false, true, false, true, false};
constexpr HeldKeys kCtrlCaps{false, true, false, false, true};
constexpr HeldKeys kCtrlBoth{false, true, false, true, true};
constexpr HeldKeys kShift{true, false, false, false, false};
constexpr HeldKeys kNum{false, false, false, true, false};
constexpr HeldKeys kCaps{false, false, false, false, true};

// One row for keyDown. An expected value of nullopt means that the press itself queues nothing.
struct Press {
  const char* name;
  int usage;
  HeldKeys held;
  std::optional<KeyEvent> expected;
};

TEST(DosKeys, PressesGiveThePcKeystrokes) {
  // An event lists the character, the scan code and a sum of flags. In these rows Ctrl adds 4, Num
  // Lock 32, Caps Lock 64, and keys such as keypad Enter, the arrows and Break add 128. Ctrl+Break
  // with both locks is therefore 4 + 32 + 64 + 128 = 228.
  const Press presses[] = {
      {"Enter", kEnter, kNone, KeyEvent{13, 28, 0}},
      {"keypad Enter", kKeypadEnter, kNone, KeyEvent{13, 28, 128}},
      {"Escape", kEscape, kNone, KeyEvent{27, 1, 0}},
      {"Backspace", kBackspace, kNone, KeyEvent{8, 14, 0}},
      // The nine trapped combinations and their untrapped neighbours.
      {"Ctrl+C", kC, kCtrl, KeyEvent{3, 46, 4}},
      {"Ctrl+C, Num Lock", kC, kCtrlNum, KeyEvent{3, 46, 36}},
      {"Ctrl+C, Caps Lock", kC, kCtrlCaps, KeyEvent{3, 46, 68}},
      {"Ctrl+C, both locks", kC, kCtrlBoth, KeyEvent{3, 46, 100}},
      {"Ctrl+Break", kPause, kCtrl, KeyEvent{0, 70, 132}},
      {"Ctrl+Break, Num Lock", kPause, kCtrlNum, KeyEvent{0, 70, 164}},
      {"Ctrl+Break, Caps Lock", kPause, kCtrlCaps, KeyEvent{0, 70, 196}},
      {"Ctrl+Break, both locks", kPause, kCtrlBoth, KeyEvent{0, 70, 228}},
      {"Ctrl+Scroll Lock", kScrollLock, kCtrl, KeyEvent{0, 70, 4}},
      {"Ctrl+Scroll Lock, Caps Lock", kScrollLock, kCtrlCaps, KeyEvent{0, 70, 68}},
      {"Ctrl+Scroll Lock, Num Lock", kScrollLock, kCtrlNum, KeyEvent{0, 70, 36}},
      {"Pause alone", kPause, kNone, std::nullopt},
      {"Scroll Lock alone", kScrollLock, kNone, std::nullopt},
      // A lock key toggles its lock and queues nothing, whatever else is held.
      {"Caps Lock alone", kCapsLock, kNone, std::nullopt},
      {"Caps Lock, turning it off", kCapsLock, kCaps, std::nullopt},
      {"Num Lock alone", kNumLock, kNone, std::nullopt},
      {"Ctrl+Num Lock", kNumLock, kCtrlNum, std::nullopt},
      {"Shift+Caps Lock", kCapsLock, kShift, std::nullopt},
      // Keys that type text come with the text; the others come as character 0.
      {"a", kA, kNone, std::nullopt},
      {"keypad 5 with Num Lock", kKeypadFive, kNum, std::nullopt},
      {"keypad 5 without Num Lock", kKeypadFive, kNone, KeyEvent{0, 76, 0}},
      {"up arrow", kUp, kNone, KeyEvent{0, 72, 128}},
      {"F1", kF1, kNone, KeyEvent{0, 59, 0}},
      {"unknown key", 200, kNone, std::nullopt},
  };
  // The name goes into the message because the rows share one assertion, which alone would not
  // tell which of them failed.
  for (const Press& press : presses) {
    EXPECT_EQ(keyDown(press.usage, press.held), press.expected) << press.name;
  }
}

// The one Ctrl and Alt policy, as the BIOS reports the keystrokes: the terminal's characters and
// the window's and the page's keys all go through it.
TEST(DosKeys, ModifiersGiveTheBiosCodes) {
  constexpr int kTwo = 31;
  constexpr int kSix = 35;
  constexpr int kOne = 30;
  constexpr int kBracketLeft = 47;
  constexpr int kTab = 43;
  // Alt is the third member; it adds 8 to the flags of the events below.
  constexpr HeldKeys kAlt{false, false, true, false, false};
  // Ctrl turns a letter into its place in the alphabet, so Ctrl+A is character 1, while Alt leaves
  // character 0 and only the scan code tells the keys apart. A modifier can change the scan code
  // too: F1 is 59 alone, 84 with Shift, 94 with Ctrl and 104 with Alt. Shift adds 3 to the flags,
  // so Shift+up has 128 + 3 = 131.
  const Press presses[] = {
      {"Ctrl+A", kA, kCtrl, KeyEvent{1, 30, 4}},
      {"Ctrl+[", kBracketLeft, kCtrl, KeyEvent{27, 26, 4}},
      {"Ctrl+6", kSix, kCtrl, KeyEvent{30, 7, 4}},
      {"Ctrl+-", kMinus, kCtrl, KeyEvent{31, 12, 4}},
      {"Ctrl+2", kTwo, kCtrl, KeyEvent{0, 3, 4}},
      {"Alt+A", kA, kAlt, KeyEvent{0, 30, 8}},
      {"Alt+1", kOne, kAlt, KeyEvent{0, 120, 8}},
      {"Alt+-", kMinus, kAlt, KeyEvent{0, 130, 8}},
      {"Shift+F1", kF1, kShift, KeyEvent{0, 84, 3}},
      {"Ctrl+F1", kF1, kCtrl, KeyEvent{0, 94, 4}},
      {"Alt+F1", kF1, kAlt, KeyEvent{0, 104, 8}},
      {"Shift+up", kUp, kShift, KeyEvent{0, 72, 131}},
      {"Ctrl+up", kUp, kCtrl, KeyEvent{0, 141, 132}},
      {"Alt+up", kUp, kAlt, KeyEvent{0, 152, 136}},
      {"Shift+Tab, the back tab", kTab, kShift, KeyEvent{0, 15, 3}},
      {"Tab", kTab, kNone, KeyEvent{9, 15, 0}},
  };
  for (const Press& press : presses) {
    EXPECT_EQ(keyDown(press.usage, press.held), press.expected) << press.name;
  }
}

// One row for textKey: a Unicode character together with the key and the modifiers that produced
// it.
struct Typed {
  char32_t character;
  int usage;
  HeldKeys held;
  std::optional<KeyEvent> expected;
};

TEST(DosKeys, TextComesWithTheScanCodeOfItsKey) {
  // The scan code follows the key and not the character: 5 gives 6 from the top row but 76 from
  // the keypad. The character is converted to code page 437, where é is 0x82; one without a place
  // there gives no event.
  const Typed typed[] = {
      {U'a', kA, kNone, KeyEvent{'a', 30, 0}},
      {U'A', kA, kShift, KeyEvent{'A', 30, 3}},
      {U'5', kFive, kNone, KeyEvent{'5', 6, 0}},
      {U'5', kKeypadFive, kNum, KeyEvent{'5', 76, 32}},
      {U'.', kPeriod, kNone, KeyEvent{'.', 52, 0}},
      {U'-', kMinus, kNone, KeyEvent{'-', 12, 0}},
      {U'\u00E9', 8, kNone, KeyEvent{0x82, 18, 0}},  // é, on a layout that has it on E
      {U'\u20AC', 8, kNone, std::nullopt},           // € is not in code page 437
      {U'c', kC, kCtrl, std::nullopt},               // the press gave Ctrl+C already
  };
  // The message shows the code point in hexadecimal, so a failing é reads U+e9.
  for (const Typed& test : typed) {
    EXPECT_EQ(textKey(test.character, test.usage, test.held), test.expected)
        << "U+" << std::hex << static_cast<unsigned>(test.character);
  }
}

}  // namespace
}  // namespace quorvel::host::keyboard
