#include "sound/random_sequence.h"

#include <cstdint>
#include <cstring>

namespace quorvel::sound {
namespace {

// The top 24 bits of a draw fill a float's mantissa exactly, so the result never rounds up to 1.
constexpr int kFractionBits = 24;
constexpr float kFractionScale = 1.0f / static_cast<float>(1 << kFractionBits);

}  // namespace

void RandomSequence::seedRandom(float seconds) {
  // Every bit of the time counts, hundredths included. (memcpy, not std::bit_cast: the browser
  // build's library has no bit_cast yet.)
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof seconds);
  std::memcpy(&bits, &seconds, sizeof bits);
  generator_.seed(bits);
}

float RandomSequence::randomFraction() {
  const std::uint32_t draw = static_cast<std::uint32_t>(generator_()) >> (32 - kFractionBits);
  return static_cast<float>(draw) * kFractionScale;
}

}  // namespace quorvel::sound
