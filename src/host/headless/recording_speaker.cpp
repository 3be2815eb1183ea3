/*
 * Logs each tone with the time it was queued and the time its sound starts, dropping those without
 * samples.
 */
#include "host/headless/recording_speaker.h"

namespace quorvel::host::headless {

void RecordingSpeaker::queueTone(int frequency, std::int64_t samples) {
  if (samples <= 0) {
    return;
  }
  const Clock::time_point queuedAt = clock_.now();
  const Clock::time_point startsAt = timer_.add(samples);
  tones_.push_back(RecordedTone{frequency, samples, queuedAt, startsAt});
}

}  // namespace quorvel::host::headless
