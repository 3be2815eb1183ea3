/*
 * Input is read in batches into events_, and dispatch hands each event to the sink for its kind.
 * Both blocking waits draw the layers before they sleep. Sinks run inside the wait, so what they
 * throw reaches its caller.
 */
#include "console/event_pump.h"

#include <type_traits>

namespace quorvel::console {

void EventPump::waitForInput() {
  present();
  source_.waitForEvents(std::nullopt, events_);
  dispatch();
}

void EventPump::waitUntil(host::Clock::time_point deadline) {
  present();
  // A deadline already past still draws once but reads no input.
  while (clock_.now() < deadline) {
    source_.waitForEvents(deadline, events_);
    dispatch();
  }
}

void EventPump::takePending() {
  source_.waitForEvents(clock_.now(), events_);
  dispatch();
}

host::Frame EventPump::composeFrame() const {
  host::Frame frame;
  // Layers draw in the order they were added.
  for (const FrameLayer* layer : layers_) {
    layer->drawInto(frame);
  }
  return frame;
}

void EventPump::present() {
  display_.present(composeFrame());
}

void EventPump::dispatch() {
  // Taken out first: a sink may end the program (an interrupt key), and what was read is gone.
  std::vector<host::InputEvent> arrived;
  arrived.swap(events_);
  for (const host::InputEvent& event : arrived) {
    std::visit(
        [this](const auto& input) {
          // An event whose sink is unset is dropped.
          if constexpr (std::is_same_v<std::decay_t<decltype(input)>, host::KeyEvent>) {
            if (keySink_ != nullptr) {
              keySink_->deliverKey(input);
            }
          } else if (mouseSink_ != nullptr) {
            mouseSink_->deliverMouse(input);
          }
        },
        event);
  }
}

}  // namespace quorvel::console
