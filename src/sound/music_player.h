#pragma once

#include <cstdint>
#include <string_view>

#include "sound/speaker_output.h"

namespace quorvel::sound {

enum class Articulation { normal, legato, staccato };

// What the music strings set, kept from one string to the next for the whole run.
struct PlayerState {
  int tempo = 120;  // quarter notes per minute
  int length = 4;   // 1 a whole note, 4 a quarter
  int octave = 4;
  Articulation articulation = Articulation::normal;
};

// Plays music strings: T, L, O, <, >, notes A to G with # or -, P, dots, ML, MN and MS, in either
// case, blanks skipped. Anything else in the text is passed over.
class MusicPlayer {
 public:
  explicit MusicPlayer(SpeakerOutput& output) : output_(output) {}

  // Queues the tune's tones; the last of them may still be sounding when it returns, so that the
  // next sound can follow without a gap. An empty text plays nothing.
  void playTune(std::string_view text);

  const PlayerState& state() const { return state_; }

 private:
  // A note or silence of `length` at the current tempo, fraction dropped.
  std::int64_t lengthUnits(int length) const;
  void playNote(int frequency, std::int64_t units);

  SpeakerOutput& output_;
  PlayerState state_;
};

// The equal-tempered pitch of a note, in whole Hz: `semitone` counts from C (0) of `octave`,
// octave 2 holds middle C and the A of 440 Hz.
int notePitch(int octave, int semitone);

}  // namespace quorvel::sound
