#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "host/display.h"
#include "host/event_source.h"
#include "host/headless/headless_host.h"
#include "stack_gauge.h"

namespace quorvel::soak {

// The headless host with a player in front of it: whenever the quiz waits for input and the
// script is used up, the player scripts its next action. Every wait notes the stack's depth.
class SoakHost : public host::EventSource, public host::Display {
 public:
  using Player = std::function<void()>;

  explicit SoakHost(host::headless::HeadlessHost& host) : host_(host) {}

  void setPlayer(Player player) { player_ = std::move(player); }
  StackGauge& stack() { return stack_; }

  void waitForEvents(std::optional<host::Clock::time_point> deadline,
                     std::vector<host::InputEvent>& events) override {
    stack_.note(__builtin_frame_address(0));
    if (!deadline && host_.scriptUsedUp() && player_) {
      player_();
    }
    host_.waitForEvents(deadline, events);
  }

  void present(const host::Frame& frame) override { host_.present(frame); }

 private:
  host::headless::HeadlessHost& host_;
  Player player_;
  StackGauge stack_;
};

}  // namespace quorvel::soak
