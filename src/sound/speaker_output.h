#pragma once

#include <chrono>
#include <cstdint>

#include "console/event_pump.h"
#include "host/clock.h"
#include "host/speaker.h"

namespace quorvel::sound {

// One unit of the music strings' timing, 2.5 ms.
inline constexpr std::int64_t kSamplesPerUnit = host::Speaker::kSampleRate / 400;
// The PC's timer ticks, in which plain tones are measured.
inline constexpr double kTicksPerSecond = 18.2;

// The bell: a short beep, and a pause after it so that bells rung in a row are heard apart.
inline constexpr int kBellFrequency = 800;
inline constexpr std::int64_t kBellSoundingSamples = host::Speaker::kSampleRate / 5;
inline constexpr std::int64_t kBellPauseSamples = host::Speaker::kSampleRate / 20;

// How far the queue is kept filled ahead of the sound: enough to ride over a few output buffers
// of the device and a late wake-up, little enough that the program stays in step with its sound.
inline constexpr host::Clock::duration kLookahead = std::chrono::milliseconds(30);

// A duration in ticks as whole samples, rounded to the nearest: 0.2 ticks are 527 samples.
std::int64_t tickSamples(double ticks);

// Plays tones on the speaker in the foreground. Each tone is queued while the one before still
// sounds, so they follow without gaps; every wait goes through the event pump, so the player's
// input keeps being collected while the sound plays.
class SpeakerOutput {
 public:
  SpeakerOutput(host::Speaker& speaker, console::EventPump& pump)
      : speaker_(speaker), pump_(pump) {}

  // A tone of `frequency` Hz, 0 for silence, lasting `ticks` ticks of 1/18.2 s.
  void playTone(int frequency, double ticks);
  // A tone or, with frequency 0, a silence lasting `units` units of 2.5 ms.
  void playUnits(int frequency, std::int64_t units);
  void ringBell();
  // Returns when everything queued has been played: every sound operation ends with it.
  void finish();

 private:
  void queue(int frequency, std::int64_t samples);
  void waitUntilAhead(host::Clock::duration ahead);

  host::Speaker& speaker_;
  console::EventPump& pump_;
  // Between the first tone of a sound operation and its finish.
  bool sounding_ = false;
};

}  // namespace quorvel::sound
