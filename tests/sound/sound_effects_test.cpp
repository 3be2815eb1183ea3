/*
 * Drives SoundEffects on a virtual clock and checks the recorded tones, the two rotations of
 * answer effects, the siren, the closing tunes and the sound switch. Tunes are compared with the
 * same strings played by a separate MusicPlayer, while sweeps and random effects are compared by
 * frequency and sample count. The reference player must play the same tunes in the same order as
 * the effects, because some tunes take over the articulation left by the one before. The tune
 * table is filled by the first answer effect, so a test that needs stored tunes has to give an
 * answer first.
 */
#include "sound/sound_effects.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/text_console.h"
#include "sound_rig.h"

namespace quorvel::sound {
namespace {

using host::headless::RecordedTone;
using testing::inUnits;
using testing::Sound;
using testing::SoundRig;

// A timer tick is 1 / 18.2 s, so at 48000 samples a second 0.2 ticks are 527.5 samples, cut to
// 527, and 0.1 ticks are 263.7, rounded to 264.
constexpr std::int64_t kSweepToneSamples = 527;   // 0.2 ticks
constexpr std::int64_t kRandomToneSamples = 264;  // 0.1 ticks

struct EffectsRig : SoundRig {
  // The speaker and pump belong to the base class, which is built first, so they exist by the time
  // the effects take them.
  SoundEffects effects{speaker, pump};
  std::int16_t answeredRight = 0;

  // One call of answer checking; returns what it played.
  std::vector<RecordedTone> answer(bool right, std::int16_t soundOn = 1) {
    // Clearing first leaves just this call's tones in the result, which is returned by value and
    // so outlives the next clearing.
    speaker.clear();
    answeredRight = right ? 1 : 0;
    effects.playAnswerEffect(answeredRight, soundOn);
    return speaker.tones();
  }
};

// What the stored tunes sound like when played in this order from the start of a run.
std::vector<Sound> tunesPlayed(std::initializer_list<std::string_view> tunes) {
  // One player for the whole list, so settings pass from tune to tune as they do in a real run.
  SoundRig rig;
  MusicPlayer player(rig.output);
  for (const std::string_view tune : tunes) {
    player.playTune(tune);
  }
  return inUnits(rig.tones());
}

std::vector<int> frequencies(const std::vector<RecordedTone>& tones) {
  std::vector<int> result;
  for (const RecordedTone& tone : tones) {
    result.push_back(tone.frequency);
  }
  return result;
}

std::vector<int> sweep(int from, int to, int step) {
  std::vector<int> result;
  // Testing for inequality lets the step be negative too, but the distance must be a multiple of
  // the step or the loop runs past its end. Both ends are included: 800 to 2000 by 100 gives 13
  // values.
  for (int frequency = from; frequency != to + step; frequency += step) {
    result.push_back(frequency);
  }
  return result;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> result;
  for (const std::vector<int>& part : parts) {
    result.insert(result.end(), part.begin(), part.end());
  }
  return result;
}

// A failed ASSERT leaves only this helper, so the calling test goes on with its next check.
void expectAllSamples(const std::vector<RecordedTone>& tones, std::int64_t samples) {
  for (const RecordedTone& tone : tones) {
    ASSERT_EQ(tone.samples, samples) << "at " << tone.frequency << " Hz";
  }
}

// A reference table of the test's own, independent of when the effects fill theirs.
TuneTable filledTable() {
  TuneTable table;
  fillTuneTable(table);
  return table;
}

TEST(TuneTable, SlotsStayEmptyUntilTheFirstAnswerEffect) {
  EffectsRig rig;
  const TuneTable& table = rig.effects.tuneTable();
  auto stored = [&table] {
    auto count = [](const auto& slots) {
      return std::count_if(slots.begin(), slots.end(), [](const auto& t) { return !t.empty(); });
    };
    return count(table.wrongTunes) + count(table.rightTunes) + count(table.finishTunes);
  };
  EXPECT_EQ(stored(), 0);

  // Even an answer with the sound off fills the table.
  rig.answer(true, 0);
  // 13 wrong tunes A to M, 9 right tunes and 6 finish tunes. The right rotation has 13 keys, but
  // O, Q, W and Y are made of computed tones and have no string.
  EXPECT_EQ(stored(), 28);
  EXPECT_EQ(table.wrongTune('A'), "T120L16MLO3BF#");
  EXPECT_EQ(table.wrongTune('M'), "T255L64MLO3CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32");
  EXPECT_EQ(table.rightTune('S'), "T255L64MsO4C#DD#EFF#GG#AA#B>CC#DD#EF");
  EXPECT_EQ(table.rightTune('Z'), "T255L64O4CDEFGABO3CDEFGABO2CDEFGAB");
  EXPECT_EQ(table.finishTune(1), "T255L32O4mlDGD<G>DGDDGDGBAGF#EE");
  EXPECT_EQ(table.finishTune(6), "T255L64MLO4BAGFEDC<BAGFEDCP16>CDEFGAB>CDEFGABP32");
  for (const char toneEffect : {'O', 'Q', 'W', 'Y'}) {
    EXPECT_TRUE(table.rightTune(toneEffect).empty()) << toneEffect;
  }
  // Keys outside a table's range give an empty tune.
  EXPECT_TRUE(table.wrongTune('N').empty() && table.rightTune('M').empty());
  EXPECT_TRUE(table.finishTune(0).empty() && table.finishTune(7).empty());
}

TEST(AnswerEffect, FirstRightAnswerPlaysNTwice) {
  EffectsRig rig;
  const TuneTable tunes = filledTable();
  EXPECT_EQ(inUnits(rig.answer(true)), tunesPlayed({tunes.rightTune('N'), tunes.rightTune('N')}));
  EXPECT_EQ(rig.effects.effectKey(), "N");
  EXPECT_EQ(rig.effects.rightEffectIndex(), 1);
  EXPECT_EQ(rig.effects.wrongEffectIndex(), 0);
  // The effect takes the flag by reference and clears it once used.
  EXPECT_EQ(rig.answeredRight, 0);
  // Foreground play: it returns when the sound has ended.
  EXPECT_EQ(rig.speaker.stillToPlay(), host::Clock::duration::zero());
}

TEST(AnswerEffect, RightRotationRunsNToZAndStartsAgain) {
  EffectsRig rig;
  const TuneTable tunes = filledTable();
  // Plays the same tunes in the same order, since T and Z take the articulation left before.
  SoundRig reference;
  MusicPlayer referencePlayer(reference.output);
  auto playedTwice = [&](char key) {
    // Only the recording is emptied; the reference player keeps its settings, so it stays in step
    // with the effects over the whole rotation.
    reference.speaker.clear();
    referencePlayer.playTune(tunes.rightTune(key));
    referencePlayer.playTune(tunes.rightTune(key));
    return inUnits(reference.tones());
  };
  const std::string keys = "NOPQRSTUVWXYZ";
  for (std::size_t answer = 0; answer < keys.size(); ++answer) {
    const std::vector<RecordedTone> played = rig.answer(true);
    const char key = keys[answer];
    ASSERT_EQ(rig.effects.effectKey(), std::string(1, key));
    // The index already points to the next effect: 1 after N, and back to 0 after Z instead of 13.
    EXPECT_EQ(rig.effects.rightEffectIndex(), key == 'Z' ? 0 : static_cast<int>(answer) + 1);
    EXPECT_FALSE(played.empty()) << key;
    if (key == 'O') {
      // 13 tones up and 20 down; 2000 Hz ends one sweep and starts the next, so it is heard twice
      // in a row.
      const std::vector<int> once = joined({sweep(800, 2000, 100), sweep(2000, 100, -100)});
      EXPECT_EQ(frequencies(played), joined({once, once}));
      expectAllSamples(played, kSweepToneSamples);
    } else if (key == 'Q') {
      const std::vector<int> once = sweep(10000, 500, -500);
      EXPECT_EQ(frequencies(played), joined({once, once}));
      expectAllSamples(played, kSweepToneSamples);
    } else if (key == 'W') {
      // Two runs of 30 tones, which must be alike.
      ASSERT_EQ(played.size(), 60u);
      const std::vector<int> heard = frequencies(played);
      EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 5),
                (std::vector<int>{625, 627, 604, 577, 571}));
      EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 30),
                std::vector<int>(heard.begin() + 30, heard.end()));
      for (const int frequency : heard) {
        EXPECT_TRUE(frequency >= 570 && frequency <= 630) << frequency;
      }
      expectAllSamples(played, kSweepToneSamples);
    } else if (key == 'Y') {
      // Two runs of 40 tones, each tone within the range checked below.
      ASSERT_EQ(played.size(), 80u);
      const std::vector<int> heard = frequencies(played);
      for (const int frequency : heard) {
        EXPECT_TRUE(frequency >= 450 && frequency <= 1849) << frequency;
      }
      // The second run draws 40 new numbers.
      EXPECT_NE(std::vector<int>(heard.begin(), heard.begin() + 40),
                std::vector<int>(heard.begin() + 40, heard.end()));
      expectAllSamples(played, kRandomToneSamples);
    } else {
      EXPECT_EQ(inUnits(played), playedTwice(key)) << key;
    }
  }
  const std::vector<RecordedTone> fourteenth = rig.answer(true);
  EXPECT_EQ(rig.effects.effectKey(), "N");
  EXPECT_EQ(rig.effects.rightEffectIndex(), 1);
  // N is compared as it sounds after Z, not as at the start of a run, because the reference player
  // has just played Z.
  EXPECT_EQ(inUnits(fourteenth), playedTwice('N'));
  EXPECT_EQ(rig.effects.wrongEffectIndex(), 0);
}

TEST(AnswerEffect, RandomTonesFollowTheSeed) {
  // The 12th right answer plays Y; the same seed gives the same tones, another seed others.
  auto yTones = [](float seed) {
    // A new rig for each seed puts the rotation back to N, so that the twelfth answer falls on Y.
    EffectsRig rig;
    rig.effects.seedRandom(seed);
    std::vector<RecordedTone> played;
    for (int answer = 0; answer < 12; ++answer) {
      played = rig.answer(true);
    }
    EXPECT_EQ(rig.effects.effectKey(), "Y");
    return frequencies(played);
  };
  EXPECT_EQ(yTones(43200.25f), yTones(43200.25f));
  // Near 43200 a float moves in steps of 1/256, so 0.25 and 0.26 are stored three steps apart and
  // are really different seeds.
  EXPECT_NE(yTones(43200.25f), yTones(43200.26f));
}

TEST(AnswerEffect, WrongAnswerMovesTheWrongRotationByTwo) {
  EffectsRig rig;
  const TuneTable tunes = filledTable();
  const std::string_view a = tunes.wrongTune('A');
  const std::string_view b = tunes.wrongTune('B');
  const std::string_view m = tunes.wrongTune('M');

  // Answer checking calls the effect twice for one wrong answer.
  std::vector<Sound> first = inUnits(rig.answer(false));
  EXPECT_EQ(rig.effects.effectKey(), "A");
  const std::vector<Sound> second = inUnits(rig.answer(false));
  EXPECT_EQ(rig.effects.effectKey(), "B");
  // Both calls are joined before comparing, since the reference plays all ten tunes in one go on
  // one player. Each call plays its tune five times.
  first.insert(first.end(), second.begin(), second.end());
  EXPECT_EQ(first, tunesPlayed({a, a, a, a, a, b, b, b, b, b}));
  EXPECT_EQ(rig.effects.wrongEffectIndex(), 2);

  // These ten calls play C to L and leave the index at 12.
  for (int call = 3; call <= 12; ++call) {
    rig.answer(false);
  }
  // The seventh wrong answer: its two calls are the 13th and 14th.
  std::vector<Sound> seventh = inUnits(rig.answer(false));
  EXPECT_EQ(rig.effects.effectKey(), "M");
  EXPECT_EQ(rig.effects.wrongEffectIndex(), 0);
  const std::vector<Sound> again = inUnits(rig.answer(false));
  EXPECT_EQ(rig.effects.effectKey(), "A");
  EXPECT_EQ(rig.effects.wrongEffectIndex(), 1);
  seventh.insert(seventh.end(), again.begin(), again.end());
  // The reference starts fresh while the effects have played twelve calls before, yet they agree
  // because M sets tempo, length, articulation and octave itself.
  EXPECT_EQ(seventh, tunesPlayed({m, m, m, m, m, a, a, a, a, a}));
  EXPECT_EQ(rig.effects.rightEffectIndex(), 0);
  EXPECT_EQ(rig.answeredRight, 0);
}

TEST(AnswerEffect, SoundOffIsSilentAndMovesNoRotation) {
  EffectsRig rig;
  for (const bool right : {true, false, false, true}) {
    EXPECT_TRUE(rig.answer(right, 0).empty());
    EXPECT_EQ(rig.answeredRight, 0) << "cleared also with the sound off";
  }
  EXPECT_EQ(rig.effects.rightEffectIndex(), 0);
  EXPECT_EQ(rig.effects.wrongEffectIndex(), 0);
  EXPECT_EQ(rig.effects.effectKey(), "");
  // The clock has not moved, so a silent answer does not wait for the length of its effect either.
  EXPECT_EQ(rig.host.clock().now(), host::Clock::time_point{});

  // A right answer heard with the sound off leaves nothing behind: the wrong answer that follows
  // with the sound on again plays the wrong rotation's first effect.
  rig.answer(true, 0);
  rig.speaker.clear();
  // Called directly, because answer() would set the flag anew and hide a 1 left by the answer
  // before.
  rig.effects.playAnswerEffect(rig.answeredRight, 1);
  EXPECT_EQ(rig.effects.effectKey(), "A");
  EXPECT_EQ(rig.effects.rightEffectIndex(), 0);
  EXPECT_EQ(rig.effects.wrongEffectIndex(), 1);
}

TEST(EndSiren, PlaysEightRisingAndFallingSweepsWithoutGaps) {
  EffectsRig rig;
  console::TextConsole console(rig.pump);
  // The console takes the keys as well as being a screen layer; the key check at the end reads its
  // queue.
  rig.pump.setKeySink(console);
  rig.pump.addLayer(console);
  console.printText("That's it");
  // A key pressed while the siren sounds is kept for later.
  rig.host.atTime(std::chrono::seconds(1)).key('x');

  rig.effects.playEndSiren();

  const std::vector<RecordedTone>& played = rig.tones();
  // 20 tones up and 20 down, so eight rounds make 320 tones.
  const std::vector<int> round = joined({sweep(100, 2000, 100), sweep(2000, 100, -100)});
  std::vector<int> expected;
  for (int times = 0; times < 8; ++times) {
    expected.insert(expected.end(), round.begin(), round.end());
  }
  EXPECT_EQ(frequencies(played), expected);
  expectAllSamples(played, kSweepToneSamples);

  // Each tone starts where the one before ends, and is queued only a little ahead of that.
  std::int64_t before = 0;
  for (const RecordedTone& tone : played) {
    // The start is worked out from the total of samples so far, not by adding up rounded
    // durations: 527 samples are no whole number of microseconds, and the errors would pile up
    // over 320 tones.
    ASSERT_EQ(tone.startsAt, played.front().startsAt + host::samplesDuration(before));
    ASSERT_LE(tone.startsAt - tone.queuedAt, kLookahead);
    before += tone.samples;
  }
  // 320 tones of 527 samples: 3.51 s, over when the siren returns.
  EXPECT_EQ(before, 320 * kSweepToneSamples);
  // The clock began at zero, so it must now read exactly the length of the siren.
  EXPECT_EQ(rig.host.clock().now(), host::Clock::time_point{} + host::samplesDuration(before));
  EXPECT_EQ(rig.speaker.stillToPlay(), host::Clock::duration::zero());
  EXPECT_EQ(console.keysWaiting(), 1u);
  EXPECT_EQ(rig.host.shownCell(1, 1).character, 'T') << "the screen is shown before the sound";
}

TEST(ClosingTunes, PlayFinishTunesOneToSixInOrder) {
  EffectsRig rig;
  // With the sound off this adds no tones and leaves the player's settings untouched, so the
  // closing tunes can be compared with a fresh player.
  rig.answer(true, 0);  // fills the tune table
  rig.effects.playClosingTunes();
  const TuneTable tunes = filledTable();
  EXPECT_EQ(inUnits(rig.tones()),
            tunesPlayed({tunes.finishTune(1), tunes.finishTune(2), tunes.finishTune(3),
                         tunes.finishTune(4), tunes.finishTune(5), tunes.finishTune(6)}));
  EXPECT_EQ(rig.speaker.stillToPlay(), host::Clock::duration::zero());
}

TEST(SoundSwitch, RingsThreeBellsAndShowsTheNewSetting) {
  EffectsRig rig;
  console::TextConsole console(rig.pump);
  rig.pump.addLayer(console);
  // The colours that the pressed "beep" button leaves.
  console.setColour(15, 7);
  std::int16_t soundOn = 1;
  // One bell is a tone and the pause after it, so three bells give six entries.
  const std::vector<Sound> bell = {{kBellFrequency, kBellSoundingSamples / kSamplesPerUnit},
                                   {0, kBellPauseSamples / kSamplesPerUnit}};
  // Reads the text at the switch cell by cell and also checks that it was printed in the colours
  // set above.
  auto shownAtSwitch = [&console](std::size_t width) {
    std::string text;
    for (std::size_t at = 0; at < width; ++at) {
      const host::Cell& cell =
          console.cells().at(kSoundSwitchRow, kSoundSwitchColumn + static_cast<int>(at));
      EXPECT_EQ(cell.foreground, 15);
      EXPECT_EQ(cell.background, 7);
      text += static_cast<char>(cell.character);
    }
    return text;
  };

  rig.effects.toggleSound(soundOn, console);
  EXPECT_EQ(soundOn, 0);
  EXPECT_EQ(shownAtSwitch(9), "Sound off");
  EXPECT_EQ(inUnits(rig.tones()),
            (std::vector<Sound>{bell[0], bell[1], bell[0], bell[1], bell[0], bell[1]}));
  // The bells play whatever the switch says, and are over when it returns.
  EXPECT_EQ(rig.speaker.stillToPlay(), host::Clock::duration::zero());

  rig.effects.toggleSound(soundOn, console);
  EXPECT_EQ(soundOn, 1);
  // Two blanks follow "on", so that nothing of the longer "Sound off" stays on the screen.
  EXPECT_EQ(shownAtSwitch(10), "Sound on  ");
  // The recording was not cleared in between: two switches of three bells, each a tone and a
  // pause.
  EXPECT_EQ(rig.tones().size(), 12u) << "six bells";
  EXPECT_EQ(console.cursorRow(), kSoundSwitchRow + 1);
}

TEST(SoundSwitch, SirenAndBellsSoundWithTheSoundOff) {
  EffectsRig rig;
  console::TextConsole console(rig.pump);
  std::int16_t soundOn = 1;
  rig.effects.toggleSound(soundOn, console);
  ASSERT_EQ(soundOn, 0);
  EXPECT_EQ(rig.tones().size(), 6u);
  // This call also clears the six bell entries, so the count after the siren holds the siren's
  // tones alone.
  EXPECT_TRUE(rig.answer(true, soundOn).empty());
  rig.effects.playEndSiren();
  EXPECT_EQ(rig.tones().size(), 320u);
}

}  // namespace
}  // namespace quorvel::sound
