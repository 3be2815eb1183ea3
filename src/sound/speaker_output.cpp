#include "sound/speaker_output.h"

#include <cmath>

namespace quorvel::sound {

std::int64_t tickSamples(double ticks) {
  if (!(ticks > 0)) {
    return 0;
  }
  const double samplesPerTick = static_cast<double>(host::Speaker::kSampleRate) / kTicksPerSecond;
  return std::llround(ticks * samplesPerTick);
}

void SpeakerOutput::playTone(int frequency, double ticks) {
  queue(frequency, tickSamples(ticks));
}

void SpeakerOutput::playUnits(int frequency, std::int64_t units) {
  queue(frequency, units * kSamplesPerUnit);
}

void SpeakerOutput::ringBell() {
  queue(kBellFrequency, kBellSoundingSamples);
  queue(0, kBellPauseSamples);
}

void SpeakerOutput::finish() {
  waitUntilAhead(host::Clock::duration::zero());
  sounding_ = false;
}

void SpeakerOutput::queue(int frequency, std::int64_t samples) {
  if (samples <= 0) {
    return;
  }
  // What the step drew is on screen before its sound begins, even with a speaker that never
  // makes the program wait (a WAV file), where no wait would show it.
  if (!sounding_) {
    pump_.present();
    sounding_ = true;
  }
  waitUntilAhead(kLookahead);
  speaker_.queueTone(frequency, samples);
}

void SpeakerOutput::waitUntilAhead(host::Clock::duration ahead) {
  for (host::Clock::duration left = speaker_.stillToPlay(); left > ahead;
       left = speaker_.stillToPlay()) {
    pump_.waitUntil(pump_.clock().now() + (left - ahead));
  }
}

}  // namespace quorvel::sound
