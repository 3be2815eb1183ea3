#pragma once

#include <cstdint>

#include "host/audio/playout_timer.h"
#include "host/clock.h"
#include "host/speaker.h"

namespace quorvel::host::audio {

// No sound, but the same pauses: the queue plays out on the clock.
class SilentSpeaker : public Speaker {
 public:
  explicit SilentSpeaker(const Clock& clock) : timer_(clock) {}

  void queueTone(int /*frequency*/, std::int64_t samples) override {
    if (samples > 0) {
      timer_.add(samples);
    }
  }
  Clock::duration stillToPlay() const override { return timer_.stillToPlay(); }

 private:
  PlayoutTimer timer_;
};

}  // namespace quorvel::host::audio
