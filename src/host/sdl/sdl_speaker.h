#pragma once

#include <cstdint>
#include <memory>

#include "host/audio/square_wave.h"
#include "host/clock.h"
#include "host/speaker.h"

namespace quorvel::host::sdl {

// The sound card through SDL2: a square wave at 48000 Hz, queued sample by sample, so durations
// are exact and consecutive tones follow without a gap. The device takes one small buffer at a
// time, which is all the delay between the queue and the loudspeaker.
class SdlSpeaker : public Speaker {
 public:
  // Opens the default audio device, or gives nothing when none can be opened. Prints nothing.
  static std::unique_ptr<SdlSpeaker> open();

  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void queueTone(int frequency, std::int64_t samples) override;
  // What the device has not yet taken from the queue.
  Clock::duration stillToPlay() const override;

 private:
  explicit SdlSpeaker(std::uint32_t device) : device_(device) {}

  std::uint32_t device_;
  audio::SquareWave wave_;
};

}  // namespace quorvel::host::sdl
