// The 28 music strings of the tune table, parsed and timed by the music player into a speaker that
// only adds up their samples: the player's own cost, without waiting for the sound.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/event_pump.h"
#include "host/headless/headless_host.h"
#include "host/speaker.h"
#include "sound/music_player.h"
#include "sound/speaker_output.h"
#include "sound/tune_table.h"

namespace {

using namespace quorvel;

class SampleTally : public host::Speaker {
 public:
  void queueTone(int /*frequency*/, std::int64_t samples) override { samples_ += samples; }
  // Nothing is left to play, so the player never waits.
  host::Clock::duration stillToPlay() const override { return host::Clock::duration::zero(); }

  std::int64_t samples() const { return samples_; }

 private:
  std::int64_t samples_ = 0;
};

std::vector<std::string> allTunes() {
  sound::TuneTable table;
  sound::fillTuneTable(table);
  std::vector<std::string> tunes(table.wrongTunes.begin(), table.wrongTunes.end());
  tunes.insert(tunes.end(), table.rightTunes.begin(), table.rightTunes.end());
  tunes.insert(tunes.end(), table.finishTunes.begin(), table.finishTunes.end());
  return tunes;
}

// Plays the tunes with a player of its own each pass, so every pass starts from the same settings.
std::int64_t playAll(const std::vector<std::string>& tunes, console::EventPump& pump) {
  SampleTally tally;
  sound::SpeakerOutput output(tally, pump);
  sound::MusicPlayer player(output);
  for (const std::string& tune : tunes) {
    player.playTune(tune);
  }
  return tally.samples();
}

void playAllTwentyEightTunes(benchmark::State& state) {
  const std::vector<std::string> tunes = allTunes();
  host::headless::HeadlessHost host;
  console::EventPump pump(host, host, host.clock());
  std::int64_t samples = 0;
  for (auto _ : state) {
    samples = playAll(tunes, pump);
    benchmark::DoNotOptimize(samples);
  }
  state.counters["tunes"] = static_cast<double>(tunes.size());
  state.counters["sound_seconds"] =
      static_cast<double>(samples) / static_cast<double>(host::Speaker::kSampleRate);
}
BENCHMARK(playAllTwentyEightTunes)->Unit(benchmark::kMicrosecond);

// One tune by its place in the table, wrong-answer tunes first, with its length in sound.
void playOneTune(benchmark::State& state) {
  const std::vector<std::string> tunes = allTunes();
  const std::vector<std::string> tune{tunes.at(static_cast<std::size_t>(state.range(0)))};
  host::headless::HeadlessHost host;
  console::EventPump pump(host, host, host.clock());
  std::int64_t samples = 0;
  for (auto _ : state) {
    samples = playAll(tune, pump);
    benchmark::DoNotOptimize(samples);
  }
  state.counters["sound_ms"] =
      1000.0 * static_cast<double>(samples) / static_cast<double>(host::Speaker::kSampleRate);
}
BENCHMARK(playOneTune)->DenseRange(0, 27)->Unit(benchmark::kMicrosecond);

}  // namespace
