#include "sound/speaker_output.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "sound/random_sequence.h"
#include "sound_rig.h"

namespace quorvel::sound {
namespace {

using testing::SoundRig;

TEST(SpeakerOutput, TicksBecomeTheNearestWholeSample) {
  struct TickCase {
    double ticks;
    std::int64_t samples;
  };
  // 48000 / 18.2 = 2637.36 samples a tick.
  for (const TickCase tickCase : {TickCase{0.2, 527}, TickCase{0.1, 264}, TickCase{1.0, 2637},
                                  TickCase{18.2, 48000}, TickCase{0.0, 0}, TickCase{-1.0, 0}}) {
    EXPECT_EQ(tickSamples(tickCase.ticks), tickCase.samples) << tickCase.ticks;
  }
}

TEST(SpeakerOutput, QueuesAheadAndFinishesWhenTheSoundHasEnded) {
  SoundRig rig;
  rig.output.playTone(1000, 18.2);  // one second
  // Returns at once with the tone sounding, so the next can follow without a gap.
  EXPECT_EQ(rig.host.clock().now(), host::Clock::time_point{});
  rig.output.playTone(2000, 18.2);
  // The second is queued just the lookahead before the first ends.
  ASSERT_EQ(rig.tones().size(), 2u);
  EXPECT_EQ(rig.tones()[1].queuedAt,
            host::Clock::time_point{} + std::chrono::seconds(1) - kLookahead);
  EXPECT_EQ(rig.tones()[1].startsAt, host::Clock::time_point{} + std::chrono::seconds(1));
  rig.output.finish();
  EXPECT_EQ(rig.host.clock().now(), host::Clock::time_point{} + std::chrono::seconds(2));
  EXPECT_EQ(rig.speaker.stillToPlay(), host::Clock::duration::zero());
}

// Takes every tone at once, as the WAV speaker does, and notes how many frames had been shown.
class InstantSpeaker : public host::Speaker {
 public:
  explicit InstantSpeaker(const host::headless::HeadlessHost& host) : host_(host) {}
  void queueTone(int /*frequency*/, std::int64_t /*samples*/) override {
    shownBefore.push_back(host_.presentCount());
  }
  host::Clock::duration stillToPlay() const override { return host::Clock::duration::zero(); }

  std::vector<int> shownBefore;

 private:
  const host::headless::HeadlessHost& host_;
};

TEST(SpeakerOutput, ShowsTheScreenBeforeEachSoundEvenWhenNothingWaits) {
  host::headless::HeadlessHost host;
  console::EventPump pump(host, host, host.clock());
  InstantSpeaker speaker(host);
  SpeakerOutput output(speaker, pump);
  output.playTone(1000, 1.0);
  output.playTone(500, 1.0);
  output.finish();
  output.ringBell();  // a beep and its pause
  output.finish();
  EXPECT_EQ(speaker.shownBefore, (std::vector<int>{1, 1, 2, 2}));
}

TEST(SpeakerOutput, ZeroLengthTonesAreLeftOut) {
  SoundRig rig;
  rig.output.playUnits(440, 0);
  rig.output.playTone(440, 0.0);
  rig.output.finish();
  EXPECT_TRUE(rig.tones().empty());
}

TEST(RandomSequence, FractionsInUnitRangeThatDependOnTheSeed) {
  auto draws = [](std::optional<float> seed) {
    RandomSequence random;
    if (seed) {
      random.seedRandom(*seed);
    }
    std::vector<float> result;
    for (int draw = 0; draw < 1000; ++draw) {
      result.push_back(random.randomFraction());
    }
    return result;
  };
  const std::vector<float> seeded = draws(45296.78f);
  for (const float fraction : seeded) {
    ASSERT_TRUE(fraction >= 0.0f && fraction < 1.0f) << fraction;
  }
  EXPECT_EQ(seeded, draws(45296.78f));
  EXPECT_NE(seeded, draws(45296.79f));
  EXPECT_EQ(draws(std::nullopt), draws(std::nullopt)) << "unseeded, the same in every run";
  // Spread over the range, not stuck in one part of it.
  const auto [lowest, highest] = std::minmax_element(seeded.begin(), seeded.end());
  EXPECT_LT(*lowest, 0.05f);
  EXPECT_GT(*highest, 0.95f);
}

}  // namespace
}  // namespace quorvel::sound
