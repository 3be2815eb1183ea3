#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/clock.h"
#include "host/display.h"
#include "host/event_source.h"
#include "host/kit/mouse_gate.h"
#include "host/screen.h"
#include "host/text_mode/renderer.h"

namespace quorvel::host::web {

// The page as the program's screen, keyboard and mouse. A wait hands control back to the page
// until input arrives or its time has come, so the page keeps running and an idle quiz costs
// nothing.
class WebHost : public EventSource, public Display {
 public:
  explicit WebHost(const Clock& clock) : clock_(clock) {}

  void waitForEvents(std::optional<Clock::time_point> deadline,
                     std::vector<InputEvent>& events) override;
  // Draws only a frame that looks different from the one shown.
  void present(const Frame& frame) override;

  // Leaves `finalFrame` on the screen and says under it that the quiz is over.
  void finish(const Frame& finalFrame, bool failed);

 private:
  bool takeEvents(std::vector<InputEvent>& events);

  const Clock& clock_;
  kit::MouseGate mouseGate_;
  text_mode::Renderer renderer_;
  bool shown_ = false;
  bool keysWanted_ = false;
  std::vector<std::uint8_t> cells_ = std::vector<std::uint8_t>(kScreenColumns * kScreenRows * 3);
};

}  // namespace quorvel::host::web
