/*
 * Ends the quiz with a rating and lets the player print the questions or leave. closingScreen
 * draws the text once and passes to closingButtons, which draws the buttons and enters
 * closingLoop; a press there leads to closingAction. Copy goes on to printDialog, which returns to
 * closingButtons unless its answer ends the program, so printing can be repeated without the
 * rating being shown again.
 */
#include <array>
#include <cmath>

#include "console/colours.h"
#include "quiz/quiz.h"
#include "quiz/rating.h"
#include "quiz/steps.h"

namespace quorvel::quiz {
namespace {

using namespace console::colour;

constexpr std::string_view kFinished = "Q U O R V E L  -  Finished at last.";
constexpr std::string_view kNoRating = "You have not answered enough questions for an IQ rating!";
constexpr std::string_view kYourRating = "Your IQ rating is ";
constexpr std::string_view kThisMeans = "This means:-";
constexpr std::string_view kCredits[] = {
    "Quorvel was written by the Quorvel team.",
    "",
    "If you know any more questions like these or you",
    "think any answers are wrong then please give me a call.",
};

// One row of the rating table. Rows must run from the highest fromPercent down, and the last must
// accept every percentage.
struct RatingBand {
  int fromPercent;
  std::int16_t iqRating;
  std::string_view verdict;
};

// Tested from the top; the first band the percentage reaches applies.
constexpr std::array<RatingBand, 6> kRatingBands{{
    {80, 150, "You are a GENIUS!"},
    {70, 140, "You are very intelligent."},
    {60, 130, "You are a clever person."},
    {50, 120, "You are above average"},
    {40, 110, "You are about average"},
    {std::numeric_limits<int>::min(), 100, "You should read more and watch less TV."},
}};

}  // namespace

// The percentage is rounded before the bands are tested: 51 right and 13 wrong give 79.6875, which
// becomes 80 and earns 150 rather than 140. At least one answer must have been counted, since 0 /
// 0 gives no number that can be converted.
Rating rateAnswers(std::int16_t rightCount, std::int16_t wrongCount) {
  const double share = static_cast<double>(rightCount) / (wrongCount + rightCount) * 100.0;
  const auto percent = static_cast<std::int16_t>(std::nearbyint(share));
  for (const RatingBand& band : kRatingBands) {
    if (percent >= band.fromPercent) {
      return Rating{percent, band.iqRating, band.verdict};
    }
  }
  return Rating{percent, kRatingBands.back().iqRating, kRatingBands.back().verdict};
}

Step closingScreen(Quiz& quiz) {
  console::TextConsole& console = quiz.console;
  const QuizState& state = quiz.state;
  console.clearScreen();
  console.setColour(kBrightWhite);
  // Exactly kAnswersForRating answers are not enough; it takes one more. The flag is only raised
  // here, never lowered.
  if (state.rightCount + state.wrongCount > kAnswersForRating) {
    quiz.hasRating = 1;
  }
  console.locate(1, 2);
  console.printLine(kFinished);
  if (quiz.hasRating < 1) {
    console.locate(5, 2);
    console.printLine(kNoRating);
  } else {
    const Rating rating = rateAnswers(state.rightCount, state.wrongCount);
    console.locate(5, 5);
    console.printText(kYourRating);
    console.printLine(rating.iqRating);
    console.locate(6, 5);
    console.printLine(kThisMeans);
    console.locate(8, 5);
    console.printLine(rating.verdict);
  }
  if (state.soundOn == 1) {
    quiz.sound.playClosingTunes();
  }
  console.locate(15, 2);
  console.setColour(kBlack);
  for (const std::string_view line : kCredits) {
    // Keeps the row that the previous printLine moved to and sets only the column, so the credits
    // follow one another from row 15.
    console.locate(console.cursorRow(), 2);
    console.printLine(line);
  }
  return {closingButtons};
}

Step closingButtons(Quiz& quiz) {
  quiz.buttons.drawButtonRaised(button::kExit);
  quiz.buttons.drawButtonRaised(button::kCopy);
  quiz.mouse.mouseShow();
  return {closingLoop};
}

Step closingAction(Quiz& quiz) {
  quiz.console.clearScreen();
  if (quiz.state.command == letter::kCopy) {
    return {printDialog};
  }
  quiz.console.clearScreen();
  return endProgram;
}

// The typed answer replaces the button letter in state.command, and a printout or export
// overwrites state.currentRecord with the records it reads.
Step printDialog(Quiz& quiz) {
  const print::Printing::DialogEnd end =
      quiz.printing.printDialog(quiz.state.command, quiz.state.currentRecord);
  return end == print::Printing::DialogEnd::endProgram ? endProgram : Step{closingButtons};
}

}  // namespace quorvel::quiz
