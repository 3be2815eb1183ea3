#include <array>
#include <cstdint>

#include "console/colours.h"
#include "host/keyboard/pc_keys.h"
#include "quiz/quiz.h"
#include "quiz/steps.h"

namespace quorvel::quiz {
namespace {

constexpr std::string_view kNoMouseDriver = "Mousedriver not installed.";

struct ButtonPlace {
  std::string_view label;
  std::int16_t column;
  std::int16_t row;
};

// Index 0 to 3 answer "a" to "d"; then exit, next, jump, beep and copy.
constexpr std::array<ButtonPlace, ui::kButtonCount> kButtonPlaces{{
    {"a", 3, 3},
    {"b", 3, 6},
    {"c", 3, 9},
    {"d", 3, 12},
    {"exit", 71, 21},
    {"next", 3, 21},
    {"jump", 61, 21},
    {"beep", 71, 15},
    {"copy", 51, 21},
}};

struct BreakKeyTrap {
  int slot;
  std::uint8_t shiftFlags;
  std::uint8_t scanCode;
};

// Ctrl+Break and Ctrl+Scroll Lock with the lock states that reach the program, and Ctrl+C with
// a lock on. Ctrl+C without a lock is left to its ordinary handling.
namespace shift = host::keyboard::shift;
namespace scan = host::keyboard::scan;
constexpr std::uint8_t kCtrlBreak = host::keyboard::kBreakKey.shiftFlags;
constexpr std::array<BreakKeyTrap, 9> kBreakKeyTraps{{
    {15, kCtrlBreak | shift::kNumLock | shift::kCapsLock, scan::kScrollLock},
    {16, kCtrlBreak, scan::kScrollLock},
    {17, kCtrlBreak | shift::kNumLock, scan::kScrollLock},
    {18, kCtrlBreak | shift::kCapsLock, scan::kScrollLock},
    {19, shift::kCtrl, scan::kScrollLock},
    {22, shift::kCtrl | shift::kCapsLock, scan::kScrollLock},
    {23, shift::kCtrl | shift::kNumLock, scan::kC},
    {24, shift::kCtrl | shift::kCapsLock, scan::kC},
    {25, shift::kCtrl | shift::kNumLock | shift::kCapsLock, scan::kC},
}};

}  // namespace

Step startUp(Quiz& quiz) {
  if (!quiz.mouse.mouseReset()) {
    quiz.console.printLine(kNoMouseDriver);
    return endProgram;
  }
  host::Glyph glyph{};
  static_assert(glyph.size() == bank::kPointerGlyphNumbers);
  for (std::uint8_t& row : glyph) {
    row = static_cast<std::uint8_t>(quiz.bank.readNextNumber());
  }
  quiz.mouse.loadPointerGlyph(glyph);
  quiz.mouse.setTextPointer();
  quiz.console.clearScreen();
  // The screen is always in 80-column colour text mode here, so selecting that mode changes
  // nothing and the pointer glyph stays loaded.
  quiz.sound.seedRandom(static_cast<float>(quiz.pump.clock().secondsSinceMidnight()));
  quiz.state.soundOn = 1;
  quiz.console.setColour(console::colour::kBlack, console::colour::kLightGrey);
  quiz.console.clearScreen();
  for (std::size_t index = 0; index < kButtonPlaces.size(); ++index) {
    const ButtonPlace& place = kButtonPlaces[index];
    quiz.state.buttons[index] =
        ui::Button{place.column, place.row, ui::Button::fixedLabel(place.label), ui::kTrue};
  }
  return {introductionScreen};
}

Step startQuiz(Quiz& quiz) {
  if (quiz.state.command == letter::kExit) {
    return endProgram;
  }
  quiz.console.clearScreen();
  for (std::int16_t index = 0; index < static_cast<std::int16_t>(ui::kButtonCount); ++index) {
    quiz.buttons.drawButtonRaised(index);
  }
  quiz.mouse.mouseShow();
  for (const BreakKeyTrap& trap : kBreakKeyTraps) {
    quiz.console.trapKey(trap.slot, trap.shiftFlags, trap.scanCode, [] {});
  }
  return {enterTest};
}

}  // namespace quorvel::quiz
