#pragma once

#include <random>

namespace quorvel::sound {

// The one pseudo-random sequence of the run. Unseeded it is the same in every run; start-up seeds
// it with the time of day.
class RandomSequence {
 public:
  void seedRandom(float seconds);
  // Uniform in [0, 1).
  float randomFraction();

 private:
  std::mt19937 generator_;
};

}  // namespace quorvel::sound
