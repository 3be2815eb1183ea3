#include "quiz/jump.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/colours.h"
#include "quiz/quiz.h"
#include "quiz/steps.h"

namespace quorvel::quiz {
namespace {

constexpr std::string_view kJumpPrompt = "   Jump to which question number";
constexpr int kFirstJump = 1;
// 88 is reached only with "next" from question 87.
constexpr int kLastJump = 87;

struct Blanking {
  int row;
  int column;
  std::size_t blanks;
};

// What held the previous question and its answer, and the prompt with the score of row 23.
constexpr Blanking kScanBlanking[] = {
    {1, 1, 77},   {2, 1, 77}, {4, 11, 67}, {7, 11, 67}, {10, 11, 68},
    {13, 11, 68}, {17, 9, 2}, {18, 1, 78}, {19, 1, 78}, {23, 13, 36},
};

}  // namespace

double jumpNumber(std::string_view jumpText) {
  const auto start = jumpText.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return 0;
  }
  std::string_view text = jumpText.substr(start);
  double sign = 1;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  // Only plain decimal forms: no hexadecimal, infinity or not-a-number words.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) != 0 || text.front() == '.')) {
    return 0;
  }
  // The characters a decimal number can hold, for strtod to read as much of as it can (the
  // browser build's library has no floating-point from_chars).
  const std::size_t length = std::min(text.find_first_not_of("0123456789.eE+-"), text.size());
  const std::string number(text.substr(0, length));
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (errno == ERANGE) {
    return sign * HUGE_VAL;
  }
  if (end == number.c_str()) {
    return 0;
  }
  return std::nearbyint(sign * value);
}

Step jumpToQuestion(Quiz& quiz) {
  console::TextConsole& console = quiz.console;
  bank::QuestionRecord& record = quiz.state.currentRecord;
  // A long typed line runs past the columns blanked below, over the bottom edge of "copy", and
  // "Redo from start" goes on row 24: what the prompt covered comes back when it ends.
  const host::ScreenCells beforePrompt = console.cells();
  double target = 0;
  do {
    console.locate(23, 13);
    console.setColour(console::colour::kBrightWhite);
    target = jumpNumber(console.inputLine(kJumpPrompt));
  } while (!(target >= kFirstJump && target <= kLastJump));
  console.cells() = beforePrompt;
  const auto jumpTarget = static_cast<std::int16_t>(target);

  quiz.bank.rewindBank();
  for (int glyphRow = 0; glyphRow < bank::kPointerGlyphNumbers; ++glyphRow) {
    quiz.bank.readNextNumber();
  }
  do {
    record = quiz.bank.readNextRecord();
    for (const Blanking& area : kScanBlanking) {
      console.locate(area.row, area.column);
      console.printLine(std::string(area.blanks, ' '));
    }
    if (record.number == bank::kSentinelNumber) {
      // Every number from 1 to 87 is in the bank; should one ever be missing, ask again.
      return {jumpToQuestion};
    }
  } while (record.number != jumpTarget);
  return {showQuestion};
}

}  // namespace quorvel::quiz
