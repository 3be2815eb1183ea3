#include "console/colours.h"
#include "quiz/quiz.h"
#include "quiz/steps.h"

namespace quorvel::quiz {
namespace {

using namespace console::colour;

constexpr std::string_view kEndOfQuestions = "That's it, the end of the questions.";
constexpr std::string_view kClickPrompt = "Click  a,b,c, or d ";
constexpr std::string_view kQuestionPattern = "##.  &";

// Each question and answer overwrites the previous one completely: the cycle never clears.
constexpr std::size_t kQuestionWidth = 142;
constexpr std::size_t kAnswerWidth = 67;
// The echoed letter and the verdict of the previous answer, columns 31 to 53 of row 16.
constexpr std::size_t kVerdictWipe = 23;

constexpr int kAnswerRows[] = {4, 7, 10, 13};
constexpr int kAnswerColumn = 11;

void fillWithBlanks(std::string& text, std::size_t width) {
  if (text.size() < width) {
    text.resize(width, ' ');
  }
}

}  // namespace

Step enterTest(Quiz& quiz) {
  if (quiz.console.readKey() == "\r") {
    return endProgram;
  }
  return {nextQuestion};
}

Step nextQuestion(Quiz& quiz) {
  if (quiz.console.readKey() == "\x1b") {
    return endProgram;
  }
  bank::QuestionRecord& record = quiz.state.currentRecord;
  record = quiz.bank.readNextRecord();
  if (record.number == bank::kSentinelNumber) {
    // Written in the bright white that the pressed "next" button left in force.
    quiz.console.locate(22, 14);
    quiz.console.printLine(kEndOfQuestions);
    quiz.sound.playEndSiren();
    return {closingScreen};
  }
  fillWithBlanks(record.question, kQuestionWidth);
  for (std::string& answer : record.answerTexts) {
    fillWithBlanks(answer, kAnswerWidth);
  }
  return {showQuestion};
}

Step showQuestion(Quiz& quiz) {
  console::TextConsole& console = quiz.console;
  const bank::QuestionRecord& record = quiz.state.currentRecord;
  console.setColour(kBlack);
  console.locate(1, 1);
  console.printFormatted(kQuestionPattern, record.number, record.question);
  console.setColour(kYellow);
  for (std::size_t answer = 0; answer < record.answerTexts.size(); ++answer) {
    console.locate(kAnswerRows[answer], kAnswerColumn);
    console.printLine(record.answerTexts[answer]);
  }
  console.setColour(kBlack);
  console.locate(16, 31);
  console.printLine(std::string(kVerdictWipe, ' '));
  console.locate(16, 11);
  console.printLine(kClickPrompt);
  return {questionLoop};
}

}  // namespace quorvel::quiz
