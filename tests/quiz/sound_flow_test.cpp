/*
 * Checks which tones the quiz plays by comparing two recordings: one from a scripted QuizRun, the
 * other from a separate set of sound effects called directly. The effects rotate, so the reference
 * must first play the same earlier answers before its tones are measured. Comparing only the part
 * after a known position separates one answer or the closing tunes from what went before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sound/speaker_output.h"
#include "support/console_fixture.h"
#include "support/quiz_run.h"

namespace quorvel::quiz {
namespace {

using testing::Outcome;
using testing::QuizRun;
using testing::storedRecords;

// A recorded tone reduced to what the tests compare. The defaulted equality lets whole vectors of
// tones be compared and single tones be counted.
struct Tone {
  int frequency;
  std::int64_t samples;
  friend bool operator==(const Tone&, const Tone&) = default;
};

// Skips the first `from` tones. A start at or past the end gives an empty list.
std::vector<Tone> tonesOf(const host::headless::RecordingSpeaker& speaker, std::size_t from = 0) {
  std::vector<Tone> tones;
  for (std::size_t at = from; at < speaker.tones().size(); ++at) {
    tones.push_back({speaker.tones()[at].frequency, speaker.tones()[at].samples});
  }
  return tones;
}

// What a fresh set of effects plays: everything after `mark` has been called.
std::vector<Tone> referenceTones(const std::function<void(sound::SoundEffects&)>& before,
                                 const std::function<void(sound::SoundEffects&)>& measured) {
  testing::ConsoleFixture screen;
  host::headless::RecordingSpeaker speaker(screen.host.clock());
  sound::SoundEffects effects(speaker, screen.pump);
  before(effects);
  // The mark falls between the two calls, which share one set of effects: the rotation carries
  // over from the first, but its tones are left out of the result.
  const std::size_t from = speaker.tones().size();
  measured(effects);
  return tonesOf(speaker, from);
}

// The effects of one answer, as answer checking plays them: a wrong answer twice.
void playAnswer(sound::SoundEffects& effects, bool right) {
  std::int16_t answeredRight = 0;
  // A wrong answer makes two calls with 0, one for the verdict and one after the result. A right
  // answer makes a single call with 1.
  if (!right) {
    effects.playAnswerEffect(answeredRight, 1);
  }
  answeredRight = right ? 1 : 0;
  effects.playAnswerEffect(answeredRight, 1);
}

// What the last of a row of answers (true: right) plays, after the ones before it.
std::vector<Tone> lastEffect(const std::vector<bool>& answers) {
  // The list must not be empty, because its last element is always taken. For {false, false, true}
  // the two wrong answers only move the rotation on, and the right answer's tones are returned.
  return referenceTones(
      [&answers](sound::SoundEffects& effects) {
        std::for_each(answers.begin(), answers.end() - 1,
                      [&effects](bool right) { playAnswer(effects, right); });
      },
      [&answers](sound::SoundEffects& effects) { playAnswer(effects, answers.back()); });
}

std::size_t bells(const std::vector<Tone>& tones) {
  // Frequency and length must both match, so a tone of the bell's pitch but another length is not
  // counted as a bell.
  return static_cast<std::size_t>(std::count(
      tones.begin(), tones.end(), Tone{sound::kBellFrequency, sound::kBellSoundingSamples}));
}

char right(std::size_t index) {
  return storedRecords()[index].answerLetter[0];
}
char wrong(std::size_t index) {
  return right(index) == 'a' ? 'b' : 'a';
}

// Answers the first questions as asked (true: right), without "next" after the last.
QuizRun& answerInTurn(QuizRun& run, const std::vector<bool>& answers) {
  // This first "next" leaves the introduction; those in the loop stand only between answers. With
  // an empty list the script therefore stops at the first question, which is what the probe needs
  // for a single answer.
  run.next();
  for (std::size_t index = 0; index < answers.size(); ++index) {
    if (index > 0) {
      run.next();
    }
    run.answer(answers[index] ? right(index) : wrong(index));
  }
  return run;
}

// Plays the same script without its last answer and counts the tones. That count is the index at
// which the last answer's tones begin in the full run. The list needs at least one answer.
std::size_t tonesBeforeLastAnswer(QuizRun& probe, const std::vector<bool>& answers) {
  std::vector<bool> earlier(answers.begin(), answers.end() - 1);
  answerInTurn(probe, earlier);
  probe.run();
  return probe.standIns.speaker.tones().size();
}

TEST(SoundFlow, AnswersPlayTheirEffectsInRotation) {
  struct Case {
    std::string name;
    std::vector<bool> answers;
  };
  // Each kind of answer has thirteen effects to rotate through. Six wrong answers use twelve, so
  // the seventh plays the thirteenth, M, and starts again at A. Right answers use one each and are
  // back at N on the fourteenth.
  const Case cases[] = {
      {"first right answer: N twice", {true}},
      {"fourteenth right answer: N again", std::vector<bool>(14, true)},
      {"first wrong answer: A five times, then B five times", {false}},
      {"seventh wrong answer: M, then A", std::vector<bool>(7, false)},
      {"a right answer among wrong ones", {false, false, true}},
  };
  for (const Case& example : cases) {
    QuizRun probe;
    const std::size_t before = tonesBeforeLastAnswer(probe, example.answers);
    // A second run is needed because the probe has already been played up to its own end.
    QuizRun run;
    answerInTurn(run, example.answers);
    EXPECT_EQ(run.run(), Outcome::waitingForInput);
    EXPECT_EQ(tonesOf(run.standIns.speaker, before), lastEffect(example.answers)) << example.name;
  }
}

TEST(SoundFlow, TheWrongAnswerEffectStartsWithTheVerdictAndAgainAfterTheResult) {
  QuizRun run;
  // Frames must be kept from before the run, as the moment between verdict and explanation is gone
  // from the final screen.
  run.host.keepFrames();
  answerInTurn(run, {false});
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  // The first effect plays while the verdict shows but the explanation does not yet.
  const auto& frames = run.host.frames();
  // Looks for a frame with the "W" of the verdict in place while row 17, where "Answer:" will
  // begin, is still blank.
  const auto verdictOnly = std::find_if(frames.begin(), frames.end(), [](const host::Frame& f) {
    return f.screen.at(16, 35).character == 'W' && f.screen.at(17, 1).character == ' ';
  });
  EXPECT_NE(verdictOnly, frames.end());
  EXPECT_EQ(run.standIns.speaker.tones().size(), lastEffect({false}).size());
}

TEST(SoundFlow, WithTheSoundOffOnlyTheBellsAndTheSirenSound) {
  QuizRun run;
  const auto records = storedRecords();
  // Switching the sound off rings three bells itself, which is why some tones are expected
  // although the answers stay silent.
  run.next().clickButton(7);
  for (std::size_t index = 0; index < records.size(); ++index) {
    // Even positions are answered right, which makes 45 right and 44 wrong of 89. The "next" after
    // the last answer leads to the closing screen.
    run.answer(index % 2 == 0 ? right(index) : wrong(index)).next();
  }
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  EXPECT_EQ(run.state().soundOn, 0);
  const std::vector<Tone> tones = tonesOf(run.standIns.speaker);
  // Three bells and three pauses make six entries. The check comes first because the siren's part
  // is cut out from the seventh entry on.
  ASSERT_GE(tones.size(), 6u);
  EXPECT_EQ(bells(tones), 3u);
  // After the bells and their pauses, the siren alone: 320 tones up and down from 100 to 2000 Hz.
  const std::vector<Tone> siren(tones.begin() + 6, tones.end());
  ASSERT_EQ(siren.size(), 320u);
  for (std::size_t at = 0; at < siren.size(); ++at) {
    // Each 40 tones make one sweep: steps 0 to 19 climb from 100 to 2000, and steps 20 to 39 fall
    // from 2000 to 100. Both ends thus sound twice in a row, and 320 tones hold eight sweeps.
    const std::size_t step = at % 40;
    const int expected =
        step < 20 ? 100 * static_cast<int>(step + 1) : 2000 - 100 * static_cast<int>(step - 20);
    EXPECT_EQ(siren[at].frequency, expected) << at;
    EXPECT_EQ(siren[at].samples, sound::tickSamples(0.2));
  }
  EXPECT_EQ(run.textAt(5, 5, 23), "Your IQ rating is  120 ") << "45 of 89";
}

TEST(SoundFlow, ClosingTunesFollowTheSirenWithTheSoundOn) {
  QuizRun run;
  const auto records = storedRecords();
  run.next();
  for (std::size_t index = 0; index < records.size(); ++index) {
    run.answer(right(index)).next();
  }
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  // The reference plays as many right answers as the run did before it is measured, so its effects
  // reach the siren with the same history behind them.
  const std::vector<Tone> expected = referenceTones(
      [&records](sound::SoundEffects& effects) {
        for (std::size_t index = 0; index < records.size(); ++index) {
          playAnswer(effects, true);
        }
      },
      [](sound::SoundEffects& effects) {
        effects.playEndSiren();
        effects.playClosingTunes();
      });
  const std::vector<Tone> tones = tonesOf(run.standIns.speaker);
  ASSERT_GT(tones.size(), expected.size());
  // Only the tail is compared, as the answers' own effects come first. The size check above keeps
  // the start of the tail inside the list.
  EXPECT_EQ(
      std::vector<Tone>(tones.end() - static_cast<std::ptrdiff_t>(expected.size()), tones.end()),
      expected);
  EXPECT_GT(expected.size(), 320u) << "the finish tunes follow the siren";
}

TEST(SoundFlow, BeepTwiceRingsSixBellsAndShowsSoundOn) {
  QuizRun run;
  // This run is only scripted here and gets its second click further down. The other run stops
  // after one click, so the state with the sound off can be seen.
  run.next().clickButton(7);
  QuizRun once;
  once.next().clickButton(7);
  EXPECT_EQ(once.run(), Outcome::waitingForInput);
  EXPECT_EQ(once.textAt(19, 70, 9), "Sound off");
  EXPECT_EQ(once.cell(19, 70).foreground, 15);

  run.clickButton(7);
  EXPECT_EQ(run.run(), Outcome::waitingForInput);
  // Each press rings three bells, the one that switches the sound back on included.
  EXPECT_EQ(bells(tonesOf(run.standIns.speaker)), 6u);
  // The two trailing spaces make the text longer than "Sound off", so none of its letters remain.
  EXPECT_EQ(run.textAt(19, 70, 10), "Sound on  ");
  EXPECT_EQ(run.state().soundOn, 1);
}

}  // namespace
}  // namespace quorvel::quiz
