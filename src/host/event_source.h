#pragma once

#include <optional>
#include <vector>

#include "host/clock.h"
#include "host/input.h"

namespace quorvel::host {

// Where the player's input comes from.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Appends what input has arrived. Without a deadline it waits until there is some; with one it
  // returns at the latest when the deadline has come, with or without input.
  virtual void waitForEvents(std::optional<Clock::time_point> deadline,
                             std::vector<InputEvent>& events) = 0;
};

}  // namespace quorvel::host
