#pragma once

#include <cstdint>
#include <vector>

#include "host/audio/playout_timer.h"
#include "host/audio/square_wave.h"
#include "host/clock.h"
#include "host/speaker.h"

namespace quorvel::host::web {

// The speaker through Web Audio: each tone is made here, sample for sample as the native
// speakers make it, and the page plays it straight after the one before. The program's waits run
// on the clock, as for every speaker, while the page's audio runs on its own a little ahead.
class WebSpeaker : public Speaker {
 public:
  explicit WebSpeaker(const Clock& clock) : timer_(clock) {}

  void queueTone(int frequency, std::int64_t samples) override;
  Clock::duration stillToPlay() const override { return timer_.stillToPlay(); }

 private:
  audio::PlayoutTimer timer_;
  audio::SquareWave wave_;
  std::vector<std::int16_t> samples_;
};

}  // namespace quorvel::host::web
