/*
 * Follows the quiz from start-up over the introduction to the first question, checking the screen,
 * the quiz state and the mouse pointer at each stage. Most tests script a QuizRun and look at
 * where it stops; one calls the start-up step directly to see what it leaves for the introduction.
 * The last group checks which break keys end the run and from when trapped ones are ignored.
 */
#include <gtest/gtest.h>

#include "quiz/steps.h"
#include "support/quiz_run.h"

namespace quorvel::quiz {
namespace {

using testing::Outcome;
using testing::QuizRun;

TEST(StartUp, WithoutAMouseSaysSoWhereTheCursorStoodAndEnds) {
  // The argument sets up a run without a mouse, which takes the early way out of start-up.
  QuizRun run(false);
  // Whatever the screen held before stays: only the message is written.
  host::ScreenCells& cells = run.machine().quiz().console.cells();
  // A marked cell is placed where the message will begin. `cells` refers to the live screen and
  // `before` is a copy of it, so later changes to the screen do not reach the copy.
  cells.at(1, 1) = host::Cell{'$', 7, 0};
  const host::ScreenCells before = cells;

  EXPECT_EQ(run.run(), Outcome::ended);
  const std::string message = "Mousedriver not installed.";
  EXPECT_EQ(run.textAt(1, 1, message.size()), message);
  host::ScreenCells expected = before;
  for (std::size_t at = 0; at < message.size(); ++at) {
    // Only the character is replaced in the expected screen, so the comparison also fails if the
    // message changes a colour or touches a cell beyond its end.
    expected.at(1, static_cast<int>(at) + 1).character = static_cast<std::uint8_t>(message[at]);
  }
  EXPECT_EQ(run.console().cells(), expected);
  EXPECT_EQ(run.console().cursorRow(), 2);
}

TEST(StartUp, LeavesTheQuizReadyOnALightGreyScreen) {
  QuizRun run;
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  const QuizState& state = run.state();
  EXPECT_EQ(state.soundOn, 1);
  EXPECT_EQ(state.rightCount, 0);
  EXPECT_EQ(state.wrongCount, 0);
  EXPECT_TRUE(run.machine().services().glyph(64).has_value());
  const std::array<std::uint8_t, 16> arrow{128, 192, 192, 224, 240, 240, 248, 252,
                                           252, 254, 255, 252, 216, 24,  12,  12};
  EXPECT_EQ(run.machine().services().glyph(64), arrow);
  // The bottom right corner is the last cell to be filled, so it shows that the grey reaches the
  // edge.
  EXPECT_EQ(run.cell(25, 80), (host::Cell{' ', 0, 7}));
  EXPECT_EQ(run.cell(12, 40).background, 7);
  // Labels are filled up to 20 characters: 4 for "exit" and 16 spaces.
  EXPECT_EQ(state.buttons[4].label, "exit" + std::string(16, ' '));
  EXPECT_EQ(state.buttons[8].column, 51);
  EXPECT_EQ(state.buttons[7].row, 15);
  for (const ui::Button& button : state.buttons) {
    EXPECT_EQ(button.enabled, -1);
  }
}

TEST(StartUp, EndsInBlackOnLightGreyAndHandsOverToTheIntroduction) {
  QuizRun run;
  Quiz& quiz = run.machine().quiz();
  // Calling the step directly stops before the introduction draws anything. The returned step is
  // compared with the function that should run next.
  EXPECT_EQ(startUp(quiz), Step{introductionScreen});
  EXPECT_EQ(run.console().foreground(), 0);
  EXPECT_EQ(run.console().background(), 7);
  EXPECT_EQ(run.cell(1, 1), (host::Cell{' ', 0, 7}));
  EXPECT_EQ(run.machine().services().visibility(), -1) << "the pointer is still hidden";
  EXPECT_EQ(quiz.state.command, "");
}

TEST(StartUp, FirstRecordAfterTheGlyphIsQuestionOne) {
  QuizRun run;
  run.next();
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  // The pointer's glyph is read from the same data ahead of the questions. If start-up read one
  // number too few or too many, the first record would not come out as question 1.
  EXPECT_EQ(run.state().currentRecord.number, 1);
}

TEST(Introduction, ShowsItsTextsInTheirColours) {
  QuizRun run;
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  struct Text {
    int row;
    int column;
    std::string text;
    int colour;
  };
  // Row 6 has two entries because its colour changes within the line: "were " takes columns 6 to
  // 10, and the white words follow at 11.
  const Text texts[] = {
      {2, 6, "Q U O R V E L", 14},
      {5, 6, "Fed up of those quizzes where the questions", 0},
      {6, 6, "were ", 0},
      {6, 11, "JUST TOO HARD!", 15},
      {8, 6, "Well here's your chance to get some right answers!", 0},
      {9, 6, "and get a top IQ rating at the same time.", 0},
      {14, 6, "Use the mouse for all commands.", 0},
      {16, 6, "Sound on/off button     = 'beep'", 0},
      {20, 6, "Exit                    = 'exit'", 0},
      {22, 14, "(click 'next' to continue)", 14},
      {1, 58, "______________________", 14},
      {2, 58, "| Click the Windows  | ", 14},
      {5, 58, "---------------------", 14},
  };
  for (const Text& text : texts) {
    EXPECT_EQ(run.textAt(text.row, text.column, text.text.size()), text.text) << text.row;
    for (std::size_t at = 0; at < text.text.size(); ++at) {
      EXPECT_EQ(run.cell(text.row, text.column + static_cast<int>(at)).foreground, text.colour)
          << text.text;
    }
  }
  // The buttons "next" and "exit", raised; the pointer visible for the first time.
  EXPECT_EQ(run.textAt(22, 3, 10), "\xb3  next  \xba");
  EXPECT_EQ(run.textAt(22, 71, 10), "\xb3  exit  \xba");
  // Start-up ends with this value at -1, so the introduction has raised it by one to show the
  // pointer.
  EXPECT_EQ(run.machine().services().visibility(), 0);
  EXPECT_EQ(run.textAt(3, 3, 7), std::string(7, ' ')) << "no answer buttons yet";
}

TEST(Introduction, ExitEndsWithTheIntroductionShownAndExitPressed) {
  QuizRun run;
  run.exit();
  EXPECT_EQ(run.run(), Outcome::ended);
  EXPECT_EQ(run.textAt(2, 6, 13), "Q U O R V E L");
  // A pressed button's top edge starts with a different corner from the \xda of a raised one. The
  // run ends at the press, before a release could raise the button again.
  EXPECT_EQ(run.textAt(21, 71, 10), "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xb8");
}

TEST(Introduction, AClickOnEmptySpaceStartsNothing) {
  QuizRun run;
  // No button covers this cell, so the press gives no command and the introduction stays.
  run.host.click(12, 40);
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.textAt(2, 6, 13), "Q U O R V E L");
  // The release pops up the button last pressed, 0 ("a"), though this screen does not show it.
  EXPECT_EQ(run.textAt(4, 3, 7), "\xb3  a  \xba");
}

TEST(KeyTraps, BreakKeysEndTheRunUntilTheQuizStarts) {
  QuizRun run;
  run.host.key(3, 46, 36);  // Ctrl+C with Num Lock on, on the introduction
  EXPECT_EQ(run.run(), Outcome::interrupted);
  // By the shell's convention this is 128 plus 2, the number of the interrupt signal.
  EXPECT_EQ(run.exitStatus, 130);
}

TEST(KeyTraps, FromTheFirstQuestionOnTrappedKeysDoNothing) {
  QuizRun run;
  run.next();
  run.host.key(3, 46, 36).key(3, 46, 68).key(3, 46, 100).key(0, 70, 132);
  // The answer after the trapped keys shows that the quiz still runs. Whether 'a' is right does
  // not matter, which is why the sum of both counts is checked.
  run.answer('a');
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().rightCount + run.state().wrongCount, 1);
  // Trapped keys do not even reach the key buffer, unlike ordinary typed keys, which stay there
  // until something reads them.
  EXPECT_EQ(run.console().keysWaiting(), 0u);
}

TEST(KeyTraps, CtrlCWithoutALockIsNotTrapped) {
  QuizRun run;
  run.next();
  // The last number is 4 here and 36 with Num Lock on. Without a lock the same key gets past the
  // trap and interrupts the run even after the quiz has started.
  run.host.key(3, 46, 4);
  EXPECT_EQ(run.run(), Outcome::interrupted);
}

}  // namespace
}  // namespace quorvel::quiz
