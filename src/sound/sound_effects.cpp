/*
 * Turns the quiz's events into sound: tunes go through the music player, while sweeps, warbles,
 * random tones and bells go straight to the speaker output. Both paths end in the same output
 * queue, so tones play in the order of the calls. The public operations that play end with
 * finish(); the private helpers leave it out, so the parts of an effect and its repeats join
 * without a gap.
 */
#include "sound/sound_effects.h"

#include <cmath>

namespace quorvel::sound {
namespace {

constexpr std::int16_t kEffectsPerRotation = 13;
constexpr char kFirstWrongKey = 'A';
constexpr char kFirstRightKey = 'N';
constexpr int kWrongTunePlays = 5;
constexpr int kRightEffectPlays = 2;

constexpr double kSweepTicks = 0.2;
constexpr double kRandomToneTicks = 0.1;

constexpr int kWarbleTones = 30;
constexpr double kWarbleCentre = 600;
constexpr double kWarbleDepth = 30;

constexpr int kRandomTones = 40;
constexpr double kRandomToneSpread = 1400;
constexpr int kLowestRandomTone = 450;

constexpr int kSirenRounds = 8;
constexpr int kSirenLowest = 100;
constexpr int kSirenHighest = 2000;
constexpr int kSirenStep = 100;

constexpr int kFinishTuneCount = 6;
constexpr int kBellsPerSwitch = 3;

// Moves a rotation on by one and names its effect; after the 13th it starts again.
char nextEffect(std::int16_t& index, char firstKey) {
  // The index rests between 0 and 12. From 12 it goes to 13, the key becomes 'A' + 12 = 'M' or 'N'
  // + 12 = 'Z', and then it drops to 0, so the key must be worked out before the wrap.
  ++index;
  const char key = static_cast<char>(firstKey + index - 1);
  if (index == kEffectsPerRotation) {
    index = 0;
  }
  return key;
}

}  // namespace

void SoundEffects::playAnswerEffect(std::int16_t& answeredRight, std::int16_t soundOn) {
  // Done before the sound check, so that an answer given in silence still stores the texts that
  // playClosingTunes needs.
  fillTuneTable(tuneTable_);
  const bool right = answeredRight == 1;
  answeredRight = 0;
  if (soundOn == 0) {
    return;
  }
  if (right) {
    const char key = nextEffect(rightEffectIndex_, kFirstRightKey);
    effectKey_ = std::string(1, key);
    for (int play = 0; play < kRightEffectPlays; ++play) {
      playRightEffect(key);
    }
  } else {
    const char key = nextEffect(wrongEffectIndex_, kFirstWrongKey);
    effectKey_ = std::string(1, key);
    for (int play = 0; play < kWrongTunePlays; ++play) {
      player_.playTune(tuneTable_.wrongTune(key));
    }
  }
  output_.finish();
}

void SoundEffects::playRightEffect(char key) {
  switch (key) {
    case 'O':
      playSweep(800, 2000, 100);
      playSweep(2000, 100, -100);
      break;
    case 'Q':
      playSweep(10000, 500, -500);
      break;
    case 'W':
      playWarble();
      break;
    case 'Y':
      playRandomTones();
      break;
    default:
      player_.playTune(tuneTable_.rightTune(key));
      break;
  }
}

void SoundEffects::playSweep(int from, int to, int step) {
  // The sign of the step picks the end test, and both ends sound: 800 to 2000 by 100 gives 13
  // tones. The step must not be 0, or the loop could run for ever.
  for (int frequency = from; step > 0 ? frequency <= to : frequency >= to; frequency += step) {
    output_.playTone(frequency, kSweepTicks);
  }
}

void SoundEffects::playWarble() {
  for (int i = 1; i <= kWarbleTones; ++i) {
    // The sine takes radians, so whole steps jump about instead of gliding: 625, 627, 604 Hz for
    // the first three, within 570 to 630.
    const double frequency = kWarbleCentre + kWarbleDepth * std::sin(static_cast<double>(i));
    output_.playTone(static_cast<int>(std::lround(frequency)), kSweepTicks);
  }
}

void SoundEffects::playRandomTones() {
  for (int tone = 0; tone < kRandomTones; ++tone) {
    // In double: r * 1400 in float can round up to 1400 for r just below 1.
    const double spread = static_cast<double>(random_.randomFraction()) * kRandomToneSpread;
    // The cast drops the fraction, so the tones lie between 450 and 1849 Hz.
    output_.playTone(static_cast<int>(spread) + kLowestRandomTone, kRandomToneTicks);
  }
}

void SoundEffects::playEndSiren() {
  for (int round = 0; round < kSirenRounds; ++round) {
    playSweep(kSirenLowest, kSirenHighest, kSirenStep);
    playSweep(kSirenHighest, kSirenLowest, -kSirenStep);
  }
  output_.finish();
}

void SoundEffects::playClosingTunes() {
  for (int number = 1; number <= kFinishTuneCount; ++number) {
    player_.playTune(tuneTable_.finishTune(number));
  }
  output_.finish();
}

void SoundEffects::toggleSound(std::int16_t& soundOn, console::TextConsole& console) {
  for (int bell = 0; bell < kBellsPerSwitch; ++bell) {
    output_.ringBell();
  }
  output_.finish();
  // A value other than 0 or 1 is neither flipped nor announced.
  if (soundOn == 1) {
    soundOn = 0;
  } else if (soundOn == 0) {
    soundOn = 1;
  }
  if (soundOn == 0) {
    console.locate(kSoundSwitchRow, kSoundSwitchColumn);
    console.printLine(kSoundOffText);
  } else if (soundOn == 1) {
    console.locate(kSoundSwitchRow, kSoundSwitchColumn);
    console.printLine(kSoundOnText);
  }
}

}  // namespace quorvel::sound
