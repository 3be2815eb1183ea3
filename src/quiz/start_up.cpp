#include <array>
#include <cstdint>

#include "console/colours.h"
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
constexpr std::array<BreakKeyTrap, 9> kBreakKeyTraps{{
    {15, 228, 70},
    {16, 132, 70},
    {17, 164, 70},
    {18, 196, 70},
    {19, 4, 70},
    {22, 68, 70},
    {23, 36, 46},
    {24, 68, 46},
    {25, 100, 46},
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
