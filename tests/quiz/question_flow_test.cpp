/*
 * Scripts a player's clicks and keys on a QuizRun, lets it run until the quiz waits for input or
 * ends, and then reads the outcome from the screen's cells and the quiz state. The script is
 * queued in full before run(), so the order of the chained calls is the order of play. The
 * expected texts come from the stored question records, which the tests share read-only. Rows and
 * columns count from 1, while record indexes count from 0, so record 0 is question 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/quiz_run.h"

namespace quorvel::quiz {
namespace {

using testing::Outcome;
using testing::QuizRun;
using testing::storedRecords;

const std::vector<bank::QuestionRecord>& records() {
  // A function-local static is filled on the first call only, so the tests share one copy and it
  // does not matter which of them runs first.
  static const std::vector<bank::QuestionRecord> stored = storedRecords();
  return stored;
}

char rightLetter(std::size_t index) {
  // The index is a position in the bank, not a question number. The letter must not be empty, as
  // its first character is taken.
  return records()[index].answerLetter[0];
}
char wrongLetter(std::size_t index) {
  // One fixed wrong letter is enough: for a right answer 'a' it gives 'b', and for 'b', 'c' or 'd'
  // it gives 'a'.
  return rightLetter(index) == 'a' ? 'b' : 'a';
}

// Every cell of a text has this colour.
void expectColour(const QuizRun& run, int row, int column, std::size_t length, int colour) {
  for (std::size_t at = 0; at < length; ++at) {
    // EXPECT rather than ASSERT keeps the loop going after a mismatch, so the output names each
    // cell that has the wrong colour.
    EXPECT_EQ(run.cell(row, column + static_cast<int>(at)).foreground, colour)
        << "row " << row << " column " << column + static_cast<int>(at);
  }
}

std::string padded(std::string text, std::size_t width) {
  // Taking the larger size means a text is filled up but never cut: "abc" at width 5 becomes "abc"
  // and two spaces, while a text longer than the width comes back unchanged.
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

TEST(QuestionScreen, ShowsTheQuestionAndItsAnswersInTheirPlaces) {
  QuizRun run;
  run.next();
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  const bank::QuestionRecord& first = records()[0];
  // The prefix takes 5 characters and the question field 142, which makes 147: 80 fill row 1 and
  // the other 67 go on row 2. That leaves columns 68 to 80 of row 2, the 13 blanks checked below.
  const std::string line = " 1.  " + padded(first.question, 142);
  EXPECT_EQ(run.row(1), line.substr(0, 80));
  EXPECT_EQ(run.textAt(2, 1, 67), line.substr(80));
  EXPECT_EQ(run.textAt(2, 68, 13), std::string(13, ' '));
  expectColour(run, 1, 1, 80, 0);
  // The answers stand three rows apart, level with the middle rows of their buttons. Answer d, at
  // index 3, is on row 13, where the button's label is read further down.
  const int answerRows[] = {4, 7, 10, 13};
  for (std::size_t answer = 0; answer < 4; ++answer) {
    EXPECT_EQ(run.textAt(answerRows[answer], 11, 67), padded(first.answerTexts[answer], 67));
    expectColour(run, answerRows[answer], 11, 67, 14);
  }
  EXPECT_EQ(run.textAt(16, 11, 19), "Click  a,b,c, or d ");
  expectColour(run, 16, 11, 19, 0);
  // All nine buttons, raised.
  EXPECT_EQ(run.textAt(16, 71, 10), "\xb3  beep  \xba");
  EXPECT_EQ(run.textAt(22, 51, 10), "\xb3  copy  \xba");
  EXPECT_EQ(run.textAt(13, 3, 7), "\xb3  d  \xba");
}

TEST(AnswerChecking, RightAnswerShowsVerdictAnswerExplanationAndScore) {
  QuizRun run;
  run.next().answer(rightLetter(0));
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  const bank::QuestionRecord& first = records()[0];
  // The prompt fills columns 11 to 29, so the chosen letter appears after one blank column.
  EXPECT_EQ(run.textAt(16, 31, 1), first.answerLetter);
  expectColour(run, 16, 31, 1, 9);
  EXPECT_EQ(run.textAt(16, 35, 13), "C O R R E C T");
  expectColour(run, 16, 35, 13, 2);
  EXPECT_EQ(run.textAt(17, 1, 9), "Answer: " + first.answerLetter);
  expectColour(run, 17, 1, 8, 15);
  expectColour(run, 17, 9, 1, 14);
  // The width is limited to the explanation's own length, so a short one is compared without the
  // cells after it, and a long one only as far as the end of row 18.
  EXPECT_EQ(run.textAt(18, 1, std::min<std::size_t>(80, first.explanation.size())),
            first.explanation.substr(0, 80));
  expectColour(run, 18, 1, 1, 15);
  EXPECT_EQ(run.textAt(22, 15, 35), "P r o g r e s s i v e   s c o r e  ");
  expectColour(run, 22, 15, 35, 0);
  EXPECT_EQ(run.textAt(23, 19, 15), "Correct  1     ");
  expectColour(run, 23, 19, 15, 2);
  EXPECT_EQ(run.textAt(23, 35, 10), "Wrong  0  ");
  expectColour(run, 23, 35, 10, 4);
  EXPECT_EQ(run.state().rightCount, 1);
  EXPECT_EQ(run.state().wrongCount, 0);
  EXPECT_EQ(run.state().answeredRight, 0) << "the answer effect has used it";
  // The release of the click popped the answer button up again.
  EXPECT_EQ(run.textAt(3 + 3 * (rightLetter(0) - 'a'), 3, 1), "\xda");
}

TEST(AnswerChecking, WrongAnswerIsCountedInRed) {
  QuizRun run;
  run.next().answer(wrongLetter(0));
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.textAt(16, 31, 1), std::string(1, wrongLetter(0)));
  // Four trailing spaces bring the text to 13 characters, the width of "C O R R E C T", so either
  // verdict covers the same cells.
  EXPECT_EQ(run.textAt(16, 35, 13), "W R O N G    ");
  expectColour(run, 16, 35, 13, 4);
  EXPECT_EQ(run.state().wrongCount, 1);
  EXPECT_EQ(run.textAt(23, 35, 10), "Wrong  1  ");
}

TEST(AnswerChecking, ScoreOfFiveRightAndTwelveWrong) {
  QuizRun run;
  run.next();
  // Questions 0 to 4 are answered right and 5 to 16 wrong, which gives 5 and 12. There is no
  // "next" after the seventeenth answer, so the run stops on the answer's own screen.
  for (std::size_t question = 0; question < 17; ++question) {
    run.answer(question < 5 ? rightLetter(question) : wrongLetter(question));
    if (question < 16) {
      run.next();
    }
  }
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.textAt(23, 19, 15), "Correct  5     ");
  EXPECT_EQ(run.textAt(23, 35, 11), "Wrong  12  ");
}

// One starting count and what one more answer must make of it. The flag chooses both the count
// that is preset and the kind of answer given.
struct CeilingCase {
  bool right;
  std::int16_t before;
  const char* scoreShown;  // the count's part of row 23
};

class CountCeiling : public ::testing::TestWithParam<CeilingCase> {};

// Both counts stop at the largest 16-bit number instead of turning negative.
TEST_P(CountCeiling, HoldsTheCountThere) {
  const CeilingCase& ceiling = GetParam();
  QuizRun run;
  // The count is preset before the run starts, so the test also relies on start-up leaving it
  // alone: had it been reset, one answer would bring it to 1.
  quiz::QuizState& state = run.machine().quiz().state;
  (ceiling.right ? state.rightCount : state.wrongCount) = ceiling.before;
  run.next().answer(ceiling.right ? rightLetter(0) : wrongLetter(0));
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  // From 32766 the answer takes the count up to the ceiling, and from 32767 it must leave it where
  // it is. The two cases tell a correct last step from a correct stop.
  EXPECT_EQ(ceiling.right ? state.rightCount : state.wrongCount, 32767);
  EXPECT_EQ(ceiling.right ? run.textAt(23, 19, 15) : run.textAt(23, 35, 14), ceiling.scoreShown);
}

INSTANTIATE_TEST_SUITE_P(AnswerChecking, CountCeiling,
                         ::testing::Values(CeilingCase{true, 32766, "Correct  32767 "},
                                           CeilingCase{true, 32767, "Correct  32767 "},
                                           CeilingCase{false, 32766, "Wrong  32767  "},
                                           CeilingCase{false, 32767, "Wrong  32767  "}),
                         [](const ::testing::TestParamInfo<CeilingCase>& test) {
                           // GoogleTest needs a distinct name of letters, digits and underscores
                           // for each case, so the flag and the start value are joined, as in
                           // "RightFrom32766".
                           return std::string(test.param.right ? "Right" : "Wrong") + "From" +
                                  std::to_string(test.param.before);
                         });

TEST(AnswerChecking, NextBlanksTheAnswerButKeepsColumn80) {
  // Only an explanation of more than 80 characters reaches column 80 and goes on to row 19, so the
  // test looks for the first such record instead of naming a question.
  const auto longExplanation = std::find_if(
      records().begin(), records().end(),
      [](const bank::QuestionRecord& record) { return record.explanation.size() > 80; });
  // ASSERT stops the test here if no record is long enough, because the lines below dereference
  // the iterator.
  ASSERT_NE(longExplanation, records().end());
  // The position finds the answer letter, while the jump needs the record's number. The two cannot
  // be converted by a fixed step, since the number 20 occurs twice.
  const auto index = static_cast<std::size_t>(longExplanation - records().begin());
  QuizRun run;
  run.next().jump(std::to_string(longExplanation->number)).answer(rightLetter(index)).next();
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.textAt(17, 1, 9), "Answer:  ");
  EXPECT_EQ(run.textAt(18, 1, 79), std::string(79, ' '));
  EXPECT_EQ(run.textAt(19, 1, 79), std::string(79, ' '));
  // The blanking covers 79 columns, so the explanation's 80th character, at offset 79, is still
  // there after "next".
  EXPECT_EQ(run.textAt(18, 80, 1), longExplanation->explanation.substr(79, 1));
  EXPECT_EQ(run.textAt(16, 31, 23), std::string(23, ' ')) << "the next question wipes the verdict";
  EXPECT_EQ(run.textAt(22, 15, 5), "P r o") << "the score stays";
}

TEST(AnswerChecking, ExitOnTheQuestionScreenShowsQAndCountsNothing) {
  QuizRun run;
  run.next().exit();
  EXPECT_EQ(run.run(), Outcome::ended);
  EXPECT_EQ(run.textAt(16, 31, 1), "q");
  expectColour(run, 16, 31, 1, 9);
  EXPECT_EQ(run.state().rightCount + run.state().wrongCount, 0);
  EXPECT_EQ(run.textAt(1, 1, 5), " 1.  ");
}

TEST(AnswerChecking, ExitAfterTheAnswerBlanksItFirst) {
  QuizRun run;
  run.next().answer(rightLetter(0)).exit();
  EXPECT_EQ(run.run(), Outcome::ended);
  EXPECT_EQ(run.textAt(16, 31, 1), "q");
  // The "q" is in colour 15 when exit is clicked after an answer, but in colour 9 when it is
  // clicked on the question screen, as in the test above.
  expectColour(run, 16, 31, 1, 15);
  EXPECT_EQ(run.textAt(17, 9, 1), " ");
  EXPECT_EQ(run.textAt(18, 1, 20), std::string(20, ' '));
  // The verdict is wiped when the next question is shown, and exit shows none, so it stays beside
  // the "q".
  EXPECT_EQ(run.textAt(16, 35, 13), "C O R R E C T");
  EXPECT_EQ(run.textAt(23, 19, 9), "Correct  ");
}

TEST(CommandLoops, ButtonsThatAreNotLiveDoNothing) {
  QuizRun run;
  run.next();
  run.clickButton(5).clickButton(8);  // next and copy on the question screen
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  // Had the click on "next" been taken, the number would be 2.
  EXPECT_EQ(run.state().currentRecord.number, 1);
  EXPECT_EQ(run.state().lastPressed, 5) << "still the press that started the quiz";
  EXPECT_EQ(run.textAt(21, 51, 1), "\xda") << "copy not drawn pressed";

  QuizRun answered;
  // The second letter arrives in the after-answer loop, which has no answer buttons live. The sum
  // of the counts stays 1 and the last press remains the first letter's.
  answered.next().answer(rightLetter(0)).answer(wrongLetter(0));
  EXPECT_EQ(answered.run(), Outcome::waitingForInput);
  EXPECT_EQ(answered.state().rightCount + answered.state().wrongCount, 1);
  EXPECT_EQ(answered.state().lastPressed, rightLetter(0) - 'a');
}

TEST(CommandLoops, TwoPressesBetweenPassesCountAsTheLast) {
  QuizRun run;
  run.next();
  // Both presses are scripted for the same moment, well after the question has appeared, so the
  // loop finds them together on one pass.
  run.host.atTime(std::chrono::hours(1));
  // The first press hits the right answer's button: its middle row is 4 for 'a' and 7 for 'b'. The
  // second lands on empty space and replaces it, so nothing is counted.
  run.host.press(4 + 3 * (rightLetter(0) - 'a'), 5).press(12, 40).release(12, 40);
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().rightCount + run.state().wrongCount, 0);

  QuizRun other;
  other.next();
  other.host.atTime(std::chrono::hours(1));
  // With the order turned round, the press on the button is the last one and is counted. This
  // rules out that a double press is simply dropped.
  other.host.press(12, 40).press(4 + 3 * (rightLetter(0) - 'a'), 5);
  EXPECT_EQ(other.run(), Outcome::waitingForInput);
  EXPECT_EQ(other.state().rightCount, 1);
}

TEST(CommandLoops, KeysIssueNoCommand) {
  QuizRun run;
  run.next();
  // The keys include the four answer letters, yet all eight are still waiting afterwards: the
  // question loop neither acts on them nor takes them out of the buffer.
  run.host.type("abcdqsjp");
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().rightCount + run.state().wrongCount, 0);
  EXPECT_EQ(run.console().keysWaiting(), 8u);
}

TEST(CommandLoops, BeepReturnsToTheLoopItCameFrom) {
  QuizRun onQuestion;
  onQuestion.next().clickButton(7).answer(rightLetter(0));
  EXPECT_EQ(onQuestion.run(), Outcome::waitingForInput);
  EXPECT_EQ(onQuestion.state().rightCount, 1) << "back in the question loop";
  EXPECT_EQ(onQuestion.state().fromQuestionScreen, 0);
  EXPECT_EQ(onQuestion.textAt(15, 71, 1), "\xda") << "beep popped up by the release";

  QuizRun afterAnswer;
  // The "next" after the beep tells the loops apart: it is live only after an answer, so reaching
  // question 2 shows that the beep did not lead back to the question loop.
  afterAnswer.next().answer(rightLetter(0)).clickButton(7).next();
  EXPECT_EQ(afterAnswer.run(), Outcome::waitingForInput);
  EXPECT_EQ(afterAnswer.state().currentRecord.number, 2) << "back in the after-answer loop";
}

// The copy fails at once; then "next" is clicked while the failure's message waits for a key.
void clickNextDuringTheCopyFailure(QuizRun& run) {
  run.standIns.printer.failAfter(0);
  run.next().answer(rightLetter(0)).clickButton(8).next();
}

TEST(CopyFailure, TheMouseDoesNotEndTheKeyWait) {
  QuizRun run;
  clickNextDuringTheCopyFailure(run);
  // The click on "next" has been delivered by now, but the message waits for a key, so the run
  // stops with question 1 still current.
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.textAt(22, 12, 35), "PRINTER ERROR - ONLY PRINTS ON LPT1");
  EXPECT_EQ(run.textAt(23, 12, 11), "CLICK NEXT ");
  EXPECT_EQ(run.state().currentRecord.number, 1);
}

TEST(CopyFailure, APressDuringTheKeyWaitGoesToTheAfterAnswerLoopOnceAKeyEndsIt) {
  QuizRun run;
  clickNextDuringTheCopyFailure(run);
  // This key is the only difference from the test above. It ends the wait, and the press made
  // meanwhile then acts as "next", with no further click.
  run.host.type("x");
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().currentRecord.number, 2);
  EXPECT_EQ(run.textAt(1, 1, 4), " 2. ");
}

TEST(QuestionCycle, EnterTypedOnTheIntroductionEndsAfterTheButtonsAreDrawn) {
  QuizRun run;
  // The key is typed before the click, so it already waits when the first question is due. The
  // cycle finds it after drawing the buttons and ends before any question text reaches row 1.
  run.host.enter();
  run.next();
  EXPECT_EQ(run.run(), Outcome::ended);
  EXPECT_TRUE(run.rowIsBlank(1));
  EXPECT_EQ(run.textAt(4, 3, 7), "\xb3  a  \xba");
  EXPECT_EQ(run.textAt(22, 71, 10), "\xb3  exit  \xba");
}

TEST(QuestionCycle, EscapeEndsAtTheNextNextUnlessAnotherKeyCameFirst) {
  QuizRun run;
  run.next();
  // The key is typed while question 1 is on screen, but the answer is still accepted. It takes
  // effect on the way to the next question, so the number stays 1.
  run.host.escape();
  run.answer(rightLetter(0)).next();
  EXPECT_EQ(run.run(), Outcome::ended);
  EXPECT_EQ(run.state().currentRecord.number, 1);

  QuizRun keyFirst;
  keyFirst.next();
  // One waiting key is looked at for each new question: the first "next" uses up the "x" and shows
  // question 2, and the second finds the escape and ends there.
  keyFirst.host.type("x").escape();
  keyFirst.answer(rightLetter(0)).next().answer(rightLetter(1)).next();
  EXPECT_EQ(keyFirst.run(), Outcome::ended);
  EXPECT_EQ(keyFirst.state().currentRecord.number, 2);
}

TEST(QuestionCycle, BothRecordsNumbered20AreShownInTurn) {
  QuizRun run;
  // The jump stops at the first record numbered 20, at index 19, and "next" moves on to index 20,
  // which has the same number. Only the texts tell the two apart, so they are compared below.
  run.next().jump("20").answer(rightLetter(19)).next();
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().currentRecord.number, 20);
  EXPECT_EQ(run.state().currentRecord.explanation, records()[20].explanation);
  // The current record holds its question filled up with spaces to 142 characters, so the stored
  // text is padded the same way before comparing.
  EXPECT_EQ(run.state().currentRecord.question, padded(records()[20].question, 142));
  EXPECT_EQ(run.textAt(1, 1, 5), "20.  ");
}

}  // namespace
}  // namespace quorvel::quiz
