/*
 * Judges the pressed answer and later clears it off the screen. checkAnswer compares the letter in
 * state.command with the current record's answer letter, counts the result, shows verdict,
 * explanation and running score, then hands over to afterAnswerLoop. That loop enters leaveAnswer
 * on next or exit, which blanks the answer rows before the next question is drawn. In both steps
 * the exit letter ends the program instead.
 */
#include <limits>

#include "console/colours.h"
#include "quiz/quiz.h"
#include "quiz/steps.h"

namespace quorvel::quiz {
namespace {

using namespace console::colour;

// Both verdicts are 13 characters long, so either covers the other.
constexpr std::string_view kCorrect = "C O R R E C T";
constexpr std::string_view kWrong = "W R O N G    ";
constexpr std::string_view kAnswerHeading = "Answer: ";
constexpr std::string_view kScoreHeading = "P r o g r e s s i v e   s c o r e  ";
constexpr std::string_view kRightScore = "Correct ";
constexpr std::string_view kWrongScore = "Wrong ";
constexpr std::size_t kExplanationWipe = 79;  // column 80 keeps its character

// A count that reached the largest 16-bit number stays there rather than turning negative.
void countOne(std::int16_t& count) {
  if (count < std::numeric_limits<std::int16_t>::max()) {
    ++count;
  }
}

}  // namespace

Step checkAnswer(Quiz& quiz) {
  console::TextConsole& console = quiz.console;
  QuizState& state = quiz.state;
  console.setColour(kLightBlue);
  console.locate(16, 31);
  console.printLine(state.command);
  console.locate(16, 35);
  // Tested before the comparison, so leaving the program counts as neither a right nor a wrong
  // answer.
  if (state.command == letter::kExit) {
    return endProgram;
  }
  if (state.command == state.currentRecord.answerLetter) {
    countOne(state.rightCount);
    state.answeredRight = 1;
    console.setColour(kGreen);
    console.printLine(kCorrect);
  } else {
    console.setColour(kRed);
    console.printLine(kWrong);
    countOne(state.wrongCount);
    quiz.sound.playAnswerEffect(state.answeredRight, state.soundOn);
  }

  console.locate(17, 1);
  console.setColour(kBrightWhite);
  console.printText(kAnswerHeading);
  // The heading fills columns 1 to 8, so the letter lands directly behind it in column 9.
  console.locate(17, 9);
  console.setColour(kYellow);
  console.printLine(state.currentRecord.answerLetter);
  console.locate(18, 1);
  console.setColour(kBrightWhite);
  console.printLine(state.currentRecord.explanation);
  console.locate(22, 15);
  console.setColour(kBlack);
  console.printLine(kScoreHeading);
  console.locate(23, 19);
  console.setColour(kGreen);
  console.printText(kRightScore);
  console.printText(state.rightCount);
  console.printLine("    ");
  console.locate(23, 35);
  console.setColour(kRed);
  console.printText(kWrongScore);
  console.printText(state.wrongCount);
  console.printLine(" ");

  quiz.sound.playAnswerEffect(state.answeredRight, state.soundOn);
  console.setColour(kLightBlue);
  return {afterAnswerLoop};
}

Step leaveAnswer(Quiz& quiz) {
  console::TextConsole& console = quiz.console;
  // In the colour in force, which the pressed button left.
  console.locate(16, 31);
  console.printLine(quiz.state.command);
  // Two blanks cover columns 8 and 9: the letter goes, while the word "Answer:" in columns 1 to 7
  // stays.
  console.locate(17, 8);
  console.printLine("  ");
  console.locate(18, 1);
  console.printLine(std::string(kExplanationWipe, ' '));
  // A long explanation can run on from row 18 into row 19, so both rows are wiped.
  console.locate(19, 1);
  console.printLine(std::string(kExplanationWipe, ' '));
  if (quiz.state.command == letter::kExit) {
    return endProgram;
  }
  return {nextQuestion};
}

}  // namespace quorvel::quiz
