/*
 * Checks the conversion of a duration to whole milliseconds: negative times give 0, any fraction
 * rounds up, and a time too long for an int gives INT_MAX.
 */
#include "host/kit/wait_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

namespace quorvel::host::kit {
namespace {

using namespace std::chrono_literals;

TEST(WaitMilliseconds, RoundsUpSoThatNoWaitEndsBeforeItsDeadline) {
  EXPECT_EQ(waitMilliseconds(-5ms), 0);
  EXPECT_EQ(waitMilliseconds(0ns), 0);
  EXPECT_EQ(waitMilliseconds(1ns), 1);
  EXPECT_EQ(waitMilliseconds(999us), 1);
  EXPECT_EQ(waitMilliseconds(1ms), 1);
  EXPECT_EQ(waitMilliseconds(1ms + 1ns), 2);
  // With a clock that ticks in nanoseconds this is 2.5 ms.
  EXPECT_EQ(waitMilliseconds(std::chrono::steady_clock::duration{2'500'000}), 3);
  // Beyond what poll() takes: as long as it can wait.
  EXPECT_EQ(waitMilliseconds(std::chrono::hours{24 * 365 * 100}), INT_MAX);
}

}  // namespace
}  // namespace quorvel::host::kit
