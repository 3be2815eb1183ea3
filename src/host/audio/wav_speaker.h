#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "host/audio/square_wave.h"
#include "host/clock.h"
#include "host/speaker.h"

namespace quorvel::host::audio {

// Writes the sound to a WAV file (16-bit PCM, mono, 48000 Hz) instead of playing it: every tone
// and silence goes straight into the file and nothing waits.
//
// The header's sizes are rewritten after every tone, and nothing is held back in a buffer, so the
// file is a complete WAV at every moment between two tones: however the program ends, by an
// exception, a signal or being killed, there is nothing left to flush.
class WavSpeaker : public Speaker {
 public:
  // Creates or empties the file; nothing, with `error` telling why, when it cannot be opened for
  // writing. It never waits: a pipe that nothing reads is refused at once (ENXIO).
  static std::unique_ptr<WavSpeaker> open(const std::filesystem::path& path,
                                          std::error_code& error);

  ~WavSpeaker() override;
  WavSpeaker(const WavSpeaker&) = delete;
  WavSpeaker& operator=(const WavSpeaker&) = delete;

  void queueTone(int frequency, std::int64_t samples) override;
  Clock::duration stillToPlay() const override { return Clock::duration::zero(); }

 private:
  explicit WavSpeaker(int fd) : fd_(fd) {}

  void writeSamples(int frequency, std::int64_t samples);
  void writeSizes();

  int fd_;
  std::uint32_t dataBytes_ = 0;
  // After a failed write nothing more is added, so the header keeps matching the data.
  bool failed_ = false;
  SquareWave wave_;
};

}  // namespace quorvel::host::audio
