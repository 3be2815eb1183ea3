#pragma once

#include <cstdint>
#include <vector>

#include "host/audio/playout_timer.h"
#include "host/clock.h"
#include "host/speaker.h"

namespace quorvel::host::headless {

struct RecordedTone {
  int frequency = 0;  // 0 for silence
  std::int64_t samples = 0;
  Clock::time_point queuedAt;
  Clock::time_point startsAt;  // the end of the tone before, when that was still sounding

  friend bool operator==(const RecordedTone&, const RecordedTone&) = default;
};

// A speaker that keeps every tone it is given; its sound plays out on the (virtual) clock.
class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(const Clock& clock) : clock_(clock), timer_(clock) {}

  void queueTone(int frequency, std::int64_t samples) override;
  Clock::duration stillToPlay() const override { return timer_.stillToPlay(); }

  const std::vector<RecordedTone>& tones() const { return tones_; }
  void clear() { tones_.clear(); }

 private:
  const Clock& clock_;
  audio::PlayoutTimer timer_;
  std::vector<RecordedTone> tones_;
};

}  // namespace quorvel::host::headless
