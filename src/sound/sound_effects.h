#pragma once

#include <cstdint>
#include <string>

#include "console/event_pump.h"
#include "console/text_console.h"
#include "host/speaker.h"
#include "sound/music_player.h"
#include "sound/random_sequence.h"
#include "sound/speaker_output.h"
#include "sound/tune_table.h"

namespace quorvel::sound {

inline constexpr std::string_view kSoundOffText = "Sound off";
// The two trailing blanks cover the last letter of "Sound off".
inline constexpr std::string_view kSoundOnText = "Sound on  ";
inline constexpr int kSoundSwitchRow = 19;
inline constexpr int kSoundSwitchColumn = 70;

// The sounds of the quiz: the answer effects in their two rotations, the end siren, the closing
// tunes and the sound switch. Every operation returns when its sound has been played.
class SoundEffects {
 public:
  SoundEffects(host::Speaker& speaker, console::EventPump& pump)
      : output_(speaker, pump), player_(output_) {}

  // Start-up seeds with the time of day.
  void seedRandom(float secondsSinceMidnight) { random_.seedRandom(secondsSinceMidnight); }

  // Plays the next effect of the right or the wrong rotation, as `answeredRight` says, and clears
  // it. With the sound off it plays nothing and moves no rotation, but still clears the flag, so
  // that a wrong answer after the switch is turned on again never plays a right-answer effect.
  void playAnswerEffect(std::int16_t& answeredRight, std::int16_t soundOn);
  // Plays whatever the sound switch says.
  void playEndSiren();
  void playClosingTunes();
  // Three bells, flips soundOn, writes "Sound off" / "Sound on  " at row 19, column 70 in the
  // colours in force. The caller (the quiz) then returns to the loop it came from.
  void toggleSound(std::int16_t& soundOn, console::TextConsole& console);

  std::int16_t rightEffectIndex() const { return rightEffectIndex_; }
  std::int16_t wrongEffectIndex() const { return wrongEffectIndex_; }
  // The key of the effect chosen last, "A" to "M" or "N" to "Z"; empty before the first.
  const std::string& effectKey() const { return effectKey_; }
  const TuneTable& tuneTable() const { return tuneTable_; }

 private:
  void playRightEffect(char key);
  void playSweep(int from, int to, int step);
  void playWarble();
  void playRandomTones();

  SpeakerOutput output_;
  MusicPlayer player_;
  RandomSequence random_;
  TuneTable tuneTable_;
  std::int16_t rightEffectIndex_ = 0;
  std::int16_t wrongEffectIndex_ = 0;
  std::string effectKey_;
};

}  // namespace quorvel::sound
