#pragma once

#include <cstdint>

#include "host/clock.h"
#include "host/speaker.h"

namespace quorvel::host::audio {

// The play-out of a queue that nothing but the clock consumes: for speakers without a device.
class PlayoutTimer {
 public:
  explicit PlayoutTimer(const Clock& clock) : clock_(clock) {}

  // Adds samples to the end of the queue and tells when they start to play.
  Clock::time_point add(std::int64_t samples) {
    const Clock::time_point now = clock_.now();
    if (end() <= now) {
      // The queue has run dry: a new stretch of sound starts now.
      start_ = now;
      queued_ = 0;
    }
    const Clock::time_point startsAt = end();
    queued_ += samples;
    return startsAt;
  }

  Clock::duration stillToPlay() const {
    const Clock::duration left = end() - clock_.now();
    return left > Clock::duration::zero() ? left : Clock::duration::zero();
  }

 private:
  // Counted from the start of the stretch in whole samples, so rounding never adds up.
  Clock::time_point end() const { return start_ + samplesDuration(queued_); }

  const Clock& clock_;
  Clock::time_point start_{};
  std::int64_t queued_ = 0;
};

}  // namespace quorvel::host::audio
