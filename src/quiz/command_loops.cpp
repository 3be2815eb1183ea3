/*
 * Waits for a button on each screen and turns the press into the next step. Every loop polls its
 * own table, which pairs a button with the letter for state.command and the step to enter. Steps
 * shared by several buttons, such as checkAnswer or closingAction, tell them apart by that letter.
 */
#include <array>

#include "quiz/quiz.h"
#include "quiz/steps.h"
#include "ui/poll_commands.h"

namespace quorvel::quiz {
namespace {

using Live = ui::LiveButton<Step>;

// Both buttons lead to startQuiz, so the step alone does not show which was pressed; the letter
// does.
constexpr std::array<Live, 2> kIntroductionButtons{{
    {button::kExit, letter::kExit, {startQuiz}},
    {button::kNext, letter::kNext, {startQuiz}},
}};

// "next" and "copy" are drawn but not live: the player answers (or jumps) first.
constexpr std::array<Live, 7> kQuestionButtons{{
    {button::kA, "a", {checkAnswer}},
    {button::kB, "b", {checkAnswer}},
    {button::kC, "c", {checkAnswer}},
    {button::kD, "d", {checkAnswer}},
    {button::kExit, letter::kExit, {checkAnswer}},
    {button::kJump, letter::kJump, {jumpToQuestion}},
    {button::kBeep, letter::kSoundSwitch, {soundSwitchFromQuestionScreen}},
}};

// The answer buttons are not live once the answer is shown: one showing is judged once.
constexpr std::array<Live, 5> kAfterAnswerButtons{{
    {button::kNext, letter::kNext, {leaveAnswer}},
    {button::kExit, letter::kExit, {leaveAnswer}},
    {button::kBeep, letter::kSoundSwitch, {soundSwitch}},
    {button::kJump, letter::kJump, {jumpToQuestion}},
    {button::kCopy, letter::kCopy, {copyScreen}},
}};

constexpr std::array<Live, 2> kClosingButtons{{
    {button::kCopy, letter::kCopy, {closingAction}},
    {button::kExit, letter::kExit, {closingAction}},
}};

Step poll(Quiz& quiz, std::span<const Live> live) {
  return ui::pollCommands(quiz.buttons, quiz.mouse, quiz.pump, quiz.state.command, live);
}

}  // namespace

Step introductionLoop(Quiz& quiz) {
  return poll(quiz, kIntroductionButtons);
}
Step questionLoop(Quiz& quiz) {
  return poll(quiz, kQuestionButtons);
}
Step afterAnswerLoop(Quiz& quiz) {
  return poll(quiz, kAfterAnswerButtons);
}
Step closingLoop(Quiz& quiz) {
  return poll(quiz, kClosingButtons);
}

// Leaves a mark for soundSwitch, which serves two screens and otherwise returns to the
// after-answer loop.
Step soundSwitchFromQuestionScreen(Quiz& quiz) {
  quiz.state.fromQuestionScreen = 1;
  return {soundSwitch};
}

// The mark is cleared as soon as it is used. Left at 1, it would send a later "beep" on an
// answered question back to questionLoop, where the answer buttons are live and the same question
// could be counted twice.
Step soundSwitch(Quiz& quiz) {
  quiz.sound.toggleSound(quiz.state.soundOn, quiz.console);
  if (quiz.state.fromQuestionScreen == 1) {
    quiz.state.fromQuestionScreen = 0;
    return {questionLoop};
  }
  return {afterAnswerLoop};
}

Step copyScreen(Quiz& quiz) {
  quiz.printing.copyScreen();
  return {afterAnswerLoop};
}

}  // namespace quorvel::quiz
