#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "console/event_pump.h"
#include "host/headless/headless_host.h"
#include "host/headless/recording_speaker.h"
#include "sound/speaker_output.h"

namespace quorvel::sound::testing {

// A tone or a silence (frequency 0) in units of 2.5 ms.
struct Sound {
  int frequency;
  std::int64_t units;

  friend bool operator==(const Sound&, const Sound&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Sound& sound) {
    return out << "{" << sound.frequency << " Hz, " << sound.units << " units}";
  }
};

inline std::vector<Sound> inUnits(const std::vector<host::headless::RecordedTone>& tones) {
  std::vector<Sound> sounds;
  for (const host::headless::RecordedTone& tone : tones) {
    EXPECT_EQ(tone.samples % kSamplesPerUnit, 0) << "not whole units at " << tone.frequency;
    sounds.push_back(Sound{tone.frequency, tone.samples / kSamplesPerUnit});
  }
  return sounds;
}

// A headless host with a virtual clock, its pump, and a speaker that records what it is given.
struct SoundRig {
  host::headless::HeadlessHost host;
  console::EventPump pump{host, host, host.clock()};
  host::headless::RecordingSpeaker speaker{host.clock()};
  SpeakerOutput output{speaker, pump};

  const std::vector<host::headless::RecordedTone>& tones() const { return speaker.tones(); }
};

}  // namespace quorvel::sound::testing
