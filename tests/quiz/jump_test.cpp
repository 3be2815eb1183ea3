/*
 * Tests how typed text becomes a question number and how the jump prompt accepts it, asks again
 * and cleans up after itself. Number reading is checked alone; the other tests script a QuizRun
 * and compare its state and screen, partly against a second run that took a simpler path. Fixed
 * screen positions matter here, because the buttons are clicked where they were first drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "quiz/jump.h"
#include "support/quiz_run.h"

namespace quorvel::quiz {
namespace {

using testing::Outcome;
using testing::QuizRun;
using testing::storedRecords;

TEST(JumpNumber, ReadsTheDecimalFormAndRoundsHalvesToEven) {
  // The longest leading part that forms a number counts and the rest is ignored: "12abc" gives 12,
  // "1e" gives 1, "0x10" stops at the x and gives 0. Text without such a start gives 0. Halves go
  // to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
  const std::pair<std::string, double> examples[] = {
      {"5", 5},   {"  20", 20},  {"", 0},     {"abc", 0}, {"87.5", 88},    {"2.5", 2},
      {"3.5", 4}, {"12abc", 12}, {"-3", -3},  {"+7", 7},  {"4e1", 40},     {"0.5", 0},
      {".", 0},   {"1e", 1},     {"0x10", 0}, {"inf", 0}, {"9.99e2", 999},
  };
  for (const auto& [text, value] : examples) {
    EXPECT_EQ(jumpNumber(text), value) << '"' << text << '"';
  }
  // An exponent beyond the range of a double must not turn into 0 or a small number, which could
  // pass for a question.
  EXPECT_GT(jumpNumber("1e999"), 1e300) << "too large is still too large";
}

struct JumpCase {
  std::string typed;
  int shownNumber;  // 0: the prompt asks again

  // Found by GoogleTest through the argument's type, so a failing case is reported with its typed
  // text.
  friend void PrintTo(const JumpCase& example, std::ostream* out) {
    *out << '"' << example.typed << '"';
  }
};

class JumpTo : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpTo, ShowsTheQuestionOrAsksAgain) {
  const JumpCase& example = GetParam();
  QuizRun run;
  // Question 1 is answered before the jump, so the totals are known to be 1 and any counting by
  // the jump would show.
  run.next().answer('a').jump(example.typed);
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  const QuizState& state = run.state();
  EXPECT_EQ(state.rightCount + state.wrongCount, 1) << "jumps count nothing";
  if (example.shownNumber == 0) {
    // The prompt is written again over the previous one; the question stays.
    EXPECT_EQ(state.currentRecord.number, 1);
    // The prompt is 34 characters long from column 13, so input begins at column 47.
    EXPECT_EQ(run.textAt(23, 13, 34), "   Jump to which question number? ");
    EXPECT_EQ(run.console().cursorRow(), 23);
    EXPECT_EQ(run.console().cursorColumn(), 47);
  } else {
    EXPECT_EQ(state.currentRecord.number, example.shownNumber);
    // The number stands right-aligned in two columns: " 5" but "20".
    EXPECT_EQ(run.textAt(1, 1, 2),
              (example.shownNumber < 10 ? " " : "") + std::to_string(example.shownNumber));
  }
}

// Accepted numbers run from 1 to 87 and are judged after rounding: 87.5 becomes 88 and is refused,
// 2.5 becomes 2 and is shown.
INSTANTIATE_TEST_SUITE_P(Jump, JumpTo,
                         ::testing::Values(JumpCase{"5", 5}, JumpCase{"20", 20}, JumpCase{"0", 0},
                                           JumpCase{"-3", 0}, JumpCase{"88", 0}, JumpCase{"", 0},
                                           JumpCase{"abc", 0}, JumpCase{"87.5", 0},
                                           JumpCase{"2.5", 2}, JumpCase{"3.5", 4},
                                           JumpCase{"12abc", 12}, JumpCase{"99999", 0},
                                           JumpCase{"87", 87}));

TEST(Jump, FromTheAnsweredStateBlanksTheAnswerAndRow23) {
  const auto records = storedRecords();
  QuizRun run;
  // Question 40 is at index 40 because two records bear the number 20; question 5 comes before
  // them and is at index 4.
  run.next().jump("40").answer(records[40].answerLetter[0]).jump("5");
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().currentRecord.number, 5);
  EXPECT_EQ(run.state().currentRecord.question, records[4].question) << "not filled with blanks";
  EXPECT_EQ(run.textAt(17, 1, 9), "Answer:  ");
  EXPECT_EQ(run.textAt(18, 1, 78), std::string(78, ' '));
  EXPECT_EQ(run.textAt(22, 15, 5), "P r o");
  EXPECT_EQ(run.textAt(23, 13, 36), std::string(36, ' '));
  // The blanks left on row 23 are written in bright white, so the colour is checked although
  // nothing is visible.
  EXPECT_EQ(run.cell(23, 13).foreground, 15);
  EXPECT_EQ(run.state().rightCount, 1);
}

TEST(Jump, AnsweringAfterAJumpCountsAgainAndNextGoesOnFromThere) {
  const auto records = storedRecords();
  QuizRun run;
  // Question 1 is answered rightly twice, once before and once after jumping to it, and both
  // answers count.
  run.next().answer(records[0].answerLetter[0]).jump("1").answer(records[0].answerLetter[0]).next();
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().rightCount, 2);
  EXPECT_EQ(run.state().currentRecord.number, 2);
}

// The buttons are drawn once and clicked where they were drawn: nothing the prompt shows may move
// them, and nothing it leaves may cover them.
TEST(Jump, ACommaAsksAgainInPlaceAndMovesNothing) {
  // A run that never opens the prompt serves as the picture the buttons must still match.
  QuizRun before;
  before.next();
  EXPECT_EQ(before.run(), Outcome::waitingForInput);
  QuizRun run;
  run.next().jump("1,2");
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  // Columns 61 to 70 are left out of the comparison, as they hold the "jump" button.
  for (int row = 1; row <= 22; ++row) {
    // Only "jump" differs: it is drawn pressed until its release is read.
    EXPECT_EQ(run.textAt(row, 1, 60), before.textAt(row, 1, 60)) << "row " << row;
    EXPECT_EQ(run.textAt(row, 71, 10), before.textAt(row, 71, 10)) << "row " << row;
  }
  // The last three blanks are where "1,2" was typed: the refused input is wiped before the prompt
  // waits again.
  EXPECT_EQ(run.textAt(23, 13, 37), "   Jump to which question number?    ");
  EXPECT_EQ(run.console().cursorRow(), 23);
  EXPECT_EQ(run.console().cursorColumn(), 47);
  EXPECT_EQ(run.textAt(24, 1, 16), "Redo from start ");
  // After a number, the next click still lands on its button.
  QuizRun after;
  after.next().jump("1,2");
  after.host.type("5").enter();
  // The click goes to the place where the answer button was first drawn, so it would miss if the
  // prompt had scrolled the screen.
  after.answer('a');
  EXPECT_EQ(after.run(), Outcome::waitingForInput);
  EXPECT_EQ(after.state().currentRecord.number, 5);
  EXPECT_EQ(after.state().rightCount + after.state().wrongCount, 1);
}

TEST(Jump, WhatALongLineAndTheRedoCoveredComesBackWhenThePromptEnds) {
  QuizRun shortLine;
  shortLine.next().jump("5");
  EXPECT_EQ(shortLine.run(), Outcome::waitingForInput);
  QuizRun longLine;
  // Fifty characters typed from column 47 run past column 80 and across the "copy" button on their
  // way.
  longLine.next().jump("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
  // The second try is read as 5 but is long enough to cover part of the same button.
  longLine.host.type("5abcdefghijklmnopqrstuvwxyz").enter();
  EXPECT_EQ(longLine.run(), Outcome::waitingForInput);
  EXPECT_EQ(longLine.state().currentRecord.number, 5);
  for (int row = 20; row <= 25; ++row) {
    EXPECT_EQ(longLine.row(row), shortLine.row(row)) << "row " << row;
  }
  // The bottom edge of "copy" is whole again.
  EXPECT_EQ(longLine.textAt(23, 51, 10), shortLine.textAt(23, 51, 10));
  // Guards the comparison above, which would also hold if both runs had lost the button's edge.
  EXPECT_NE(longLine.textAt(23, 51, 10), std::string(10, ' '));
}

TEST(Jump, ShortQuestionLeavesColumns78To80OfRow1) {
  const auto records = storedRecords();
  // A question whose line reaches column 78 with a character, and the shortest question.
  const auto reaching = std::find_if(records.begin(), records.end(), [](const auto& record) {
    // The question starts at column 6, so index 72 is column 78.
    return record.question.size() > 72 && record.question[72] != ' ';
  });
  ASSERT_NE(reaching, records.end());
  const auto shortest = std::min_element(
      records.begin(), records.end(),
      [](const auto& a, const auto& b) { return a.question.size() < b.question.size(); });
  QuizRun run;
  // The long question goes first, so that its last columns are on the screen when the short one is
  // drawn.
  run.next().jump(std::to_string(reaching->number)).jump(std::to_string(shortest->number));
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().currentRecord.number, shortest->number);
  // What the long question left in columns 78 to 80 stays. The added blanks keep the expected text
  // three characters long even if the question ends at column 78.
  EXPECT_EQ(run.textAt(1, 78, 3), (reaching->question + "   ").substr(72, 3));
  // Directly behind the short question the old text is wiped.
  EXPECT_EQ(run.textAt(1, 6 + static_cast<int>(shortest->question.size()), 5), "     ");
}

}  // namespace
}  // namespace quorvel::quiz
