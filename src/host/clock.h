#pragma once

#include <chrono>

namespace quorvel::host {

class Clock {
 public:
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<std::chrono::steady_clock, duration>;

  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // Local time of day, hundredths included.
  virtual double secondsSinceMidnight() const = 0;
};

}  // namespace quorvel::host
