#include "app/system_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace quorvel::app {
namespace {

TEST(SystemClock, TellsTheLocalTimeOfDayInHundredths) {
  const SystemClock clock;
  const std::time_t before = std::time(nullptr);
  const double seconds = clock.secondsSinceMidnight();
  std::tm local{};
  localtime_r(&before, &local);
  const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86400.0);
  EXPECT_NEAR(seconds * 100.0, std::round(seconds * 100.0), 1e-6);
  // The same second, or the next one; across midnight the day starts again at 0.
  const double apart = seconds - expected;
  EXPECT_TRUE((apart >= 0.0 && apart < 2.0) || seconds < 2.0) << seconds << " vs " << expected;
}

TEST(SystemClock, RunsForwardWithTheSteadyClock) {
  const SystemClock clock;
  const host::Clock::time_point start = clock.now();
  const auto steadyStart = std::chrono::steady_clock::now();
  host::Clock::time_point last = start;
  // Read until the steady clock has moved on by a millisecond: the readings never go back, and
  // between them the clock has moved as far.
  constexpr auto kSpan = std::chrono::milliseconds{1};
  while (std::chrono::steady_clock::now() - steadyStart < kSpan) {
    const host::Clock::time_point next = clock.now();
    ASSERT_GE(next, last);
    last = next;
  }
  EXPECT_GE(clock.now() - start, kSpan);
}

}  // namespace
}  // namespace quorvel::app
