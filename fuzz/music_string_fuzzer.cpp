// playTune on any text: no crash, no hang, every tone a pitch the notation can name, the
// player's settings always in their ranges, and no more sound than the text's length allows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/event_pump.h"
#include "fuzz_check.h"
#include "host/audio/playout_timer.h"
#include "host/headless/headless_host.h"
#include "host/speaker.h"
#include "sound/music_player.h"
#include "sound/speaker_output.h"

namespace {

using quorvel::fuzz::require;
namespace host = quorvel::host;
namespace sound = quorvel::sound;

// The longest a single note or pause can be: a whole note at the slowest tempo, 32, with as many
// dots as the text holds, which stay below doubling it.
constexpr std::int64_t kLongestNoteUnits = 2 * 96000 / 32;
constexpr std::int64_t kLongestNoteSamples = kLongestNoteUnits * sound::kSamplesPerUnit;

// Each tone queued, checked as it comes; its sound plays out on the virtual clock.
class CheckingSpeaker : public host::Speaker {
 public:
  explicit CheckingSpeaker(const host::Clock& clock) : timer_(clock) {}

  void queueTone(int frequency, std::int64_t samples) override {
    require(frequency == 0 ||
                (frequency >= sound::notePitch(0, -1) && frequency <= sound::notePitch(6, 12)),
            "a tone is silence or a note of octaves 0 to 6");
    require(samples > 0, "only tones that last are queued");
    require(samples <= kLongestNoteSamples, "no tone is longer than the longest note");
    queued_ += samples;
    timer_.add(samples);
  }
  host::Clock::duration stillToPlay() const override { return timer_.stillToPlay(); }

  std::int64_t queued() const { return queued_; }

 private:
  host::audio::PlayoutTimer timer_;
  std::int64_t queued_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  host::headless::HeadlessHost headless;
  quorvel::console::EventPump pump(headless, headless, headless.clock());
  CheckingSpeaker speaker(headless.clock());
  sound::SpeakerOutput output(speaker, pump);
  sound::MusicPlayer player(output);

  // Line by line, as several tunes in a row: the settings carry over from one to the next.
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    player.playTune(text.substr(start, end - start));
    const sound::PlayerState& state = player.state();
    require(state.tempo >= 32 && state.tempo <= 255, "the tempo stays within 32 to 255");
    require(state.length >= 1 && state.length <= 64, "the length stays within 1 to 64");
    require(state.octave >= 0 && state.octave <= 6, "the octave stays within 0 to 6");
    start = end + 1;
  }
  output.finish();

  // A note takes one character at least, and a note's sound and its rest together never last
  // longer than the note.
  require(speaker.queued() <= static_cast<std::int64_t>(size) * kLongestNoteSamples,
          "the sound lasts no longer than the text's length allows");
  require(speaker.stillToPlay() == host::Clock::duration::zero(), "finish waits the sound out");
  return 0;
}
