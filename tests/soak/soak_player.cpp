/*
 * Plays the quiz for a long time by itself and checks it against a model of its own. Each call of
 * act() first compares the quiz with what the previous action should have led to, then tallies
 * tones, samples memory and scripts one new action for the screen it believes is showing. The
 * action updates the expected score, sound switch, position and screen, which the next call
 * checks. The first fault is kept and stops all further play. Choices come from a seeded
 * generator.
 */
#include "soak_player.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

#include "bank/question_bank.h"
#include "heap_gauge.h"

namespace quorvel::soak {
namespace {

// These are positions in the quiz's table of buttons. Positions 0 to 3 are the answers a to d.
constexpr std::int16_t kExitButton = 4;
constexpr std::int16_t kNextButton = 5;
constexpr std::int16_t kJumpButton = 6;
constexpr std::int16_t kBeepButton = 7;
constexpr std::int16_t kCopyButton = 8;

constexpr int kCountCeiling = std::numeric_limits<std::int16_t>::max();
constexpr int kFirstJump = 1;
constexpr int kLastJump = 87;
// The bank holds this many numbers ahead of the first question.
constexpr int kPointerGlyphNumbers = 16;

std::uintmax_t sizeOf(const std::filesystem::path& file) {
  // The overload with an error code does not throw. A file that does not exist yet, as before the
  // first print job, counts as 0 bytes.
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(file, missing);
  return missing ? 0 : size;
}

void countOne(int& count) {
  // The sum is made in int, so 32767 + 1 does not overflow before it is cut back to 32767.
  count = std::min(kCountCeiling, count + 1);
}

// The numbers of the questions in the order the bank holds them; a number may come twice.
std::vector<int> questionNumbers() {
  // A bank of its own is read here, so the quiz's reading position is not disturbed.
  bank::QuestionBank bank;
  for (int number = 0; number < kPointerGlyphNumbers; ++number) {
    // The values are thrown away; reading them only moves on to the first question record.
    bank.readNextNumber();
  }
  std::vector<int> numbers;
  // The sentinel record ends the list and is not added to it, so the last entry is the last real
  // question.
  for (bank::QuestionRecord record = bank.readNextRecord(); record.number != bank::kSentinelNumber;
       record = bank.readNextRecord()) {
    numbers.push_back(record.number);
  }
  return numbers;
}

}  // namespace

SoakPlayer::SoakPlayer(host::headless::HeadlessHost& host, const quiz::Quiz& quiz,
                       host::headless::RecordingSpeaker& speaker, StackGauge& stack,
                       std::filesystem::path printerFile, std::filesystem::path exportFile,
                       SoakPlan plan)
    : host_(host),
      quiz_(quiz),
      speaker_(speaker),
      stack_(stack),
      printerFile_(std::move(printerFile)),
      exportFile_(std::move(exportFile)),
      plan_(plan),
      random_(plan.seed),
      numbers_(questionNumbers()) {}

int SoakPlayer::expectedNumber() const {
  // The checked access throws if a jump went to a number that is not in the list, as the position
  // is then one past the end.
  return numbers_.at(position_);
}

bool SoakPlayer::atLastQuestion() const {
  // Adding 1 to the position avoids subtracting from an unsigned size, which would wrap round for
  // an empty list.
  return position_ + 1 == numbers_.size();
}

void SoakPlayer::act() {
  // After a fault nothing more is scripted, so the first mismatch stays as the quiz left it.
  if (!fault_.empty() || !checkLastAction()) {
    return;
  }
  // This must come after the check, which needs the last action's tones, because tallying also
  // clears them.
  tallyTones();
  sampleMemory();
  // Taken before the count goes up, so it is the number of actions already made. With 100 warm-up
  // and 1000 main actions, 99 is still warm-up, 100 is main and 1000 is closing.
  const long done = figures_.actions;
  stack_.setPhase(done < plan_.warmUpActions ? Phase::warmUp
                  : done < plan_.mainActions ? Phase::main
                                             : Phase::closing);
  ++figures_.actions;
  switch (screen_) {
    case Screen::introduction:
      // "next" here starts the quiz at the first question.
      click(kNextButton);
      screen_ = Screen::question;
      last_ = Action::next;
      break;
    case Screen::question:
      // Once the main actions are used up, a question still open is answered right and the play
      // then heads for the end of the quiz.
      if (done < plan_.mainActions) {
        playQuestionScreen();
      } else {
        answer(true);
      }
      break;
    case Screen::afterAnswer:
      if (done < plan_.mainActions) {
        playAfterAnswer();
      } else {
        playTowardsTheEnd();
      }
      break;
    case Screen::closing:
      playClosingScreen();
      break;
    case Screen::finished:
      fail("the quiz waited for input after exit");
      break;
  }
}

bool SoakPlayer::fail(const std::string& what) {
  // The count already includes the action being checked, so the number in the message is that
  // action's own. Returning false lets a check report and leave in one statement.
  fault_ = "after action " + std::to_string(figures_.actions) + ": " + what;
  return false;
}

bool SoakPlayer::checkLastAction() {
  const quiz::QuizState& state = quiz_.state;
  if (state.rightCount != expectedRight_ || state.wrongCount != expectedWrong_) {
    return fail("the score is " + std::to_string(state.rightCount) + " right and " +
                std::to_string(state.wrongCount) + " wrong, not " + std::to_string(expectedRight_) +
                " and " + std::to_string(expectedWrong_));
  }
  if (state.soundOn != expectedSoundOn_) {
    return fail("the sound switch is " + std::to_string(state.soundOn));
  }
  // On the other screens no question is being asked, so the record is not compared there.
  if ((screen_ == Screen::question || screen_ == Screen::afterAnswer) &&
      state.currentRecord.number != expectedNumber()) {
    return fail("question " + std::to_string(state.currentRecord.number) + " is shown, not " +
                std::to_string(expectedNumber()));
  }
  // The two conditions are equal exactly when something is wrong: no tones with the sound on, or
  // tones with it off.
  if (last_ == Action::answer && speaker_.tones().empty() == (expectedSoundOn_ == 1)) {
    return fail(expectedSoundOn_ == 1 ? "an answer played no effect"
                                      : "an answer played an effect with the sound off");
  }
  const std::uintmax_t printed = sizeOf(printerFile_);
  // The printer file grows from job to job, so a job's size is the difference: from 500 to 800
  // bytes is a job of 300.
  const std::uintmax_t added = printed - printedBytes_;
  printedBytes_ = printed;
  // Copies and printouts each have a remembered size. A null pointer means the last action should
  // have printed nothing.
  std::optional<std::uintmax_t>* expectedJob = last_ == Action::copy       ? &copyBytes_
                                               : last_ == Action::printout ? &printoutBytes_
                                                                           : nullptr;
  if (expectedJob == nullptr && added != 0) {
    return fail(std::to_string(added) + " bytes were printed without a print job");
  }
  if (expectedJob != nullptr) {
    // The first job of a kind only has to print something, and its size becomes the measure. If
    // that was 300 bytes, a later job of 299 is a fault.
    if (added == 0 || (expectedJob->has_value() && **expectedJob != added)) {
      return fail("a print job of " + std::to_string(added) + " bytes");
    }
    *expectedJob = added;
  }
  if (last_ == Action::exportAll) {
    // Unlike the printer file, this one is compared by its whole size, so repeated exports must
    // leave equally large files rather than a growing one.
    const std::uintmax_t exported = sizeOf(exportFile_);
    if (exported == 0 || (exportBytes_ && *exportBytes_ != exported)) {
      return fail("an export file of " + std::to_string(exported) + " bytes");
    }
    exportBytes_ = exported;
  }
  return true;
}

void SoakPlayer::tallyTones() {
  figures_.tones += static_cast<long>(speaker_.tones().size());
  for (const host::headless::RecordedTone& tone : speaker_.tones()) {
    figures_.toneSamples += tone.samples;
  }
  // Kept only until the next action looks at them, so the record of tones does not grow.
  speaker_.clear();
}

void SoakPlayer::sampleMemory() {
  const long done = figures_.actions;
  // With 100 warm-up and 20 sampled actions, the samples fall on counts 100 to 119. The largest is
  // kept, so a single low reading does not set the baseline.
  if (done >= plan_.warmUpActions && done < plan_.warmUpActions + plan_.sampledActions) {
    figures_.heapAfterWarmUp = std::max(figures_.heapAfterWarmUp, heapInUse());
    figures_.residentAfterWarmUp = std::max(figures_.residentAfterWarmUp, residentBytes());
  }
  // The matching window lies at the end of the main part: with 1000 main actions and 20 samples,
  // counts 980 to 999.
  if (done >= plan_.mainActions - plan_.sampledActions && done < plan_.mainActions) {
    figures_.heapAtMainEnd = std::max(figures_.heapAtMainEnd, heapInUse());
    figures_.residentAtMainEnd = std::max(figures_.residentAtMainEnd, residentBytes());
  }
}

void SoakPlayer::playQuestionScreen() {
  // The chances are drawn one after another, so the second applies only to what the first left
  // over: at 5 and 5 percent, a jump comes up in 4.75 percent of cases.
  if (chance(soundSwitchPercent())) {
    switchSound();
  } else if (chance(5)) {
    jump(std::uniform_int_distribution<int>(kFirstJump, kLastJump)(random_));
  } else {
    // Right and wrong by turns, so that both counts pass the largest 16-bit number.
    answer((figures_.rightAnswers + figures_.wrongAnswers) % 2 == 0);
  }
}

void SoakPlayer::playAfterAnswer() {
  if (chance(soundSwitchPercent())) {
    switchSound();
  } else if (chance(3)) {
    click(kCopyButton);
    ++figures_.copies;
    // The expected screen is left as it is, since a copy returns to the after-answer loop.
    last_ = Action::copy;
  } else if (chance(30) || atLastQuestion()) {
    // From the last question "next" would end the quiz; the way back is a jump.
    jump(std::uniform_int_distribution<int>(kFirstJump, kLastJump)(random_));
  } else {
    next();
  }
}

void SoakPlayer::playTowardsTheEnd() {
  // One jump skips most of the bank. From there each question is answered right and left with
  // "next" until the last one leads to the closing screen.
  if (expectedNumber() < kLastJump) {
    jump(kLastJump);
  } else {
    next();
  }
}

void SoakPlayer::playClosingScreen() {
  if (closingRounds_ == plan_.closingRounds) {
    click(kExitButton);
    screen_ = Screen::finished;
    last_ = Action::exit;
    return;
  }
  // Even rounds print and odd rounds export, so four rounds give two of each, starting with a
  // printout.
  const bool exporting = closingRounds_ % 2 == 1;
  ++closingRounds_;
  click(kCopyButton);
  host_.type(exporting ? "f" : "p").enter();
  if (exporting) {
    ++figures_.exports;
    last_ = Action::exportAll;
  } else {
    ++figures_.printouts;
    last_ = Action::printout;
  }
}

void SoakPlayer::click(std::int16_t button) {
  // In the middle of the button, where the table places it.
  const ui::Button& place = quiz_.state.buttons[static_cast<std::size_t>(button)];
  // The table holds the top left corner: button 7, placed at row 15, is clicked on row 16.
  host_.click(place.row + 1, place.column + 2);
}

void SoakPlayer::answer(bool right) {
  // The letter comes from the record the quiz is showing. Its number has just been checked against
  // the expected one.
  const std::string& letter = quiz_.state.currentRecord.answerLetter;
  const auto rightButton = static_cast<std::int16_t>(letter.at(0) - 'a');
  // A step of 1 to 3 round the four buttons can never end on the right one: from button 2, a step
  // of 3 gives 5, and 5 modulo 4 is button 1.
  const auto wrongButton = static_cast<std::int16_t>(
      (rightButton + std::uniform_int_distribution<int>(1, 3)(random_)) % 4);
  click(right ? rightButton : wrongButton);
  if (right) {
    // The expected count stops at the ceiling as the quiz's does, while the tally beside it goes
    // on counting.
    countOne(expectedRight_);
    ++figures_.rightAnswers;
  } else {
    countOne(expectedWrong_);
    ++figures_.wrongAnswers;
  }
  screen_ = Screen::afterAnswer;
  last_ = Action::answer;
}

void SoakPlayer::jump(int target) {
  click(kJumpButton);
  if (chance(10)) {
    // A number out of range is asked for again.
    host_.type("0").enter();
  }
  host_.type(std::to_string(target)).enter();
  // The scan from the front stops at the first record of that number.
  position_ = static_cast<std::size_t>(std::find(numbers_.begin(), numbers_.end(), target) -
                                       numbers_.begin());
  ++figures_.jumps;
  // A jump can start from either the question or the after-answer screen, and both lead to an
  // unanswered question.
  screen_ = Screen::question;
  last_ = Action::jump;
}

void SoakPlayer::switchSound() {
  click(kBeepButton);
  // The expected screen stays the same, because the quiz goes back to the loop in which the button
  // was clicked.
  expectedSoundOn_ = expectedSoundOn_ == 1 ? 0 : 1;
  ++figures_.soundSwitches;
  last_ = Action::soundSwitch;
}

void SoakPlayer::next() {
  click(kNextButton);
  last_ = Action::next;
  // Tested before the position moves on, so the position never passes the last entry by this way.
  if (atLastQuestion()) {
    screen_ = Screen::closing;
    return;
  }
  ++position_;
  screen_ = Screen::question;
}

// At 5 and 1 percent, the sound stays on for about 20 draws on average and off for about 100.
int SoakPlayer::soundSwitchPercent() const {
  // Off more often than on: every effect is heard through, and a run with the sound on most of
  // the time takes long under the sanitizers without finding more.
  return expectedSoundOn_ == 1 ? 5 : 1;
}

bool SoakPlayer::chance(int percent) {
  // The draw runs from 0 to 99, so 5 percent means the values 0 to 4; 0 can never succeed and 100
  // always does. Each call uses up a draw, so adding or moving one changes the whole play that
  // follows from a seed.
  return std::uniform_int_distribution<int>(0, 99)(random_) < percent;
}

}  // namespace quorvel::soak
