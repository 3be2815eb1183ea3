#pragma once

#include <vector>

#include "host/clock.h"
#include "host/display.h"
#include "host/event_source.h"
#include "host/input.h"

namespace quorvel::console {

class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void deliverKey(const host::KeyEvent& key) = 0;
};

class MouseSink {
 public:
  virtual ~MouseSink() = default;
  virtual void deliverMouse(const host::MouseEvent& mouse) = 0;
};

// A layer of what the screen shows: the console's cells first, the mouse pointer on top.
class FrameLayer {
 public:
  virtual ~FrameLayer() = default;
  virtual void drawInto(host::Frame& frame) const = 0;
};

// Every wait of the program goes through here: it shows the screen, then hands the input that
// arrives meanwhile to the keyboard queue and the mouse driver.
class EventPump {
 public:
  EventPump(host::EventSource& source, host::Display& display, const host::Clock& clock)
      : source_(source), display_(display), clock_(clock) {}

  void setKeySink(KeySink& sink) { keySink_ = &sink; }
  void setMouseSink(MouseSink& sink) { mouseSink_ = &sink; }
  void addLayer(const FrameLayer& layer) { layers_.push_back(&layer); }

  const host::Clock& clock() const { return clock_; }

  // Shows the screen and sleeps until some input has arrived.
  void waitForInput();
  // Shows the screen and takes input until the time has come.
  void waitUntil(host::Clock::time_point deadline);
  // Takes the input that has already arrived, without waiting and without drawing.
  void takePending();

  host::Frame composeFrame() const;
  void present();

 private:
  void dispatch();

  host::EventSource& source_;
  host::Display& display_;
  const host::Clock& clock_;
  KeySink* keySink_ = nullptr;
  MouseSink* mouseSink_ = nullptr;
  std::vector<const FrameLayer*> layers_;
  std::vector<host::InputEvent> events_;
};

}  // namespace quorvel::console
