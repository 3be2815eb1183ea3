#pragma once

#include <algorithm>
#include <chrono>
#include <climits>

namespace quorvel::host::kit {

// The time left until a deadline as a wait in whole milliseconds, as poll() and SDL take it:
// 0 once the deadline has come, at most INT_MAX. Rounded up, so that a wait never ends before
// its deadline: one that woke a fraction of a millisecond early would find the deadline not yet
// come and wait again for 0 ms, spinning, or give up on a time-out that has not yet run out.
template <class Rep, class Period>
constexpr int waitMilliseconds(std::chrono::duration<Rep, Period> left) {
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::clamp<decltype(milliseconds)>(milliseconds, 0, INT_MAX));
}

}  // namespace quorvel::host::kit
