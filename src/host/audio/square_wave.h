#pragma once

#include <cstdint>
#include <span>

#include "host/speaker.h"

namespace quorvel::host::audio {

// The speaker's square wave, as the backends that make real samples produce it.
class SquareWave {
 public:
  // Loud enough to hear, well clear of the full scale that would make a square wave harsh.
  static constexpr std::int16_t kAmplitude = 8192;

  // Fills `out` with the next samples of a wave of `frequency` Hz, or silence for 0 or less.
  // The phase runs on from one tone to the next, so a change of pitch makes no click.
  void generate(int frequency, std::span<std::int16_t> out) {
    if (frequency <= 0) {
      phase_ = 0;  // the next tone starts at the top of its cycle
      for (std::int16_t& sample : out) {
        sample = 0;
      }
      return;
    }
    // The phase counts in 1/48000 of a cycle: whole numbers, exact for every whole frequency.
    // The step is below a whole cycle, so one subtraction keeps the phase in range.
    const std::int64_t step = frequency % Speaker::kSampleRate;
    for (std::int16_t& sample : out) {
      sample = phase_ < kHalfCycle ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
      phase_ += step;
      if (phase_ >= Speaker::kSampleRate) {
        phase_ -= Speaker::kSampleRate;
      }
    }
  }

 private:
  static constexpr std::int64_t kHalfCycle = Speaker::kSampleRate / 2;

  std::int64_t phase_ = 0;
};

}  // namespace quorvel::host::audio
