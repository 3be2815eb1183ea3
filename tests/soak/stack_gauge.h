#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvel::soak {

// The stretches of a soak run whose stack depths are told apart.
enum class Phase : std::size_t { warmUp, main, closing };
inline constexpr std::size_t kPhaseCount = 3;

// The deepest the stack has been where it was looked at, in bytes below a frame taken before the
// run began. The stack grows down here, as on every machine the program is built for.
class StackGauge {
 public:
  void setBase(const void* frame) { base_ = address(frame); }
  void setPhase(Phase phase) { phase_ = phase; }

  void note(const void* frame) {
    std::size_t& deepest = deepest_[static_cast<std::size_t>(phase_)];
    deepest = std::max(deepest, static_cast<std::size_t>(base_ - address(frame)));
  }

  std::size_t deepest(Phase phase) const { return deepest_[static_cast<std::size_t>(phase)]; }

 private:
  static std::uintptr_t address(const void* frame) {
    return reinterpret_cast<std::uintptr_t>(frame);
  }

  std::uintptr_t base_ = 0;
  Phase phase_ = Phase::warmUp;
  std::array<std::size_t, kPhaseCount> deepest_{};
};

}  // namespace quorvel::soak
