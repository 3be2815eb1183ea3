#include "host/web/web_speaker.h"

#include <limits>

#include "host/web/page.h"

namespace quorvel::host::web {

void WebSpeaker::queueTone(int frequency, std::int64_t samples) {
  // No tone of the quiz comes near a minute; a longer one is cut rather than wrapped.
  constexpr std::int64_t kLongest = std::numeric_limits<int>::max() / 2;
  if (samples <= 0) {
    return;
  }
  if (samples > kLongest) {
    samples = kLongest;
  }
  timer_.add(samples);
  samples_.resize(static_cast<std::size_t>(samples));
  wave_.generate(frequency, samples_);
  quorvel_page_play(frequency, samples_.data(), static_cast<int>(samples));
}

}  // namespace quorvel::host::web
