#pragma once

#include <cstdint>

#include "host/clock.h"

namespace quorvel::host {

// The PC speaker as the program drives it: a queue of square-wave tones, each an exact number of
// samples long, played one straight after the other.
class Speaker {
 public:
  static constexpr std::int64_t kSampleRate = 48000;

  virtual ~Speaker() = default;

  // Appends a square wave of `frequency` Hz (0 or less: silence) lasting exactly `samples`
  // samples; 0 samples or less queue nothing. It starts when everything queued before it has
  // played, so tones queued while the previous one still sounds follow without a gap. Returns at
  // once.
  virtual void queueTone(int frequency, std::int64_t samples) = 0;

  // How long what has been queued still takes to play; zero once it has all been played.
  virtual Clock::duration stillToPlay() const = 0;
};

// The playing time of a number of samples, rounded up so that a wait for it never ends early.
constexpr Clock::duration samplesDuration(std::int64_t samples) {
  constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  return Clock::duration{(samples * kNanosecondsPerSecond + Speaker::kSampleRate - 1) /
                         Speaker::kSampleRate};
}

}  // namespace quorvel::host
