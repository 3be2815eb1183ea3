#pragma once

#include <chrono>
#include <ctime>

#include "host/clock.h"

namespace quorvel::app {

// The machine's clocks: a steady one for waits and sound, the local time of day for the seed.
class SystemClock : public host::Clock {
 public:
  time_point now() const override {
    return std::chrono::time_point_cast<duration>(std::chrono::steady_clock::now());
  }

  // Seconds since local midnight in hundredths, as a PC's time of day counts them.
  double secondsSinceMidnight() const override {
    const auto wallClock = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wallClock);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond = wallClock - std::chrono::floor<std::chrono::seconds>(wallClock);
    const int hundredths =
        std::chrono::duration_cast<std::chrono::duration<int, std::centi>>(sinceSecond).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + hundredths / 100.0;
  }
};

}  // namespace quorvel::app
