#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "host/clock.h"
#include "host/display.h"
#include "host/event_source.h"
#include "host/keyboard/pc_keys.h"

namespace quorvel::host::headless {

// Time that moves only when the program sleeps: a wait for a deadline jumps straight to it.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double secondsSinceMidnightAtStart = 12 * 3600.0)
      : startOfDay_(secondsSinceMidnightAtStart) {}

  time_point now() const override { return now_; }
  double secondsSinceMidnight() const override;
  void advanceTo(time_point when);

 private:
  time_point now_{};
  double startOfDay_;
};

// The program waited for input that the script no longer holds.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the input script is used up") {}
};

// A host without a terminal: input comes from a script, the screen is kept in memory.
//
// Script entries without a time are handed out one at a time, each when the program waits for
// input. Entries with a time arrive as soon as the virtual clock reaches it, also while the
// program is busy (sound, line input), so tests can play into those moments.
class HeadlessHost : public EventSource, public Display {
 public:
  HeadlessHost() = default;

  VirtualClock& clock() { return clock_; }

  HeadlessHost& key(std::uint8_t character, std::uint8_t scanCode = 0, std::uint8_t flags = 0);
  HeadlessHost& extendedKey(std::uint8_t scanCode, std::uint8_t flags = keyboard::shift::kExtended);
  HeadlessHost& enter();
  HeadlessHost& escape();
  HeadlessHost& backspace();
  HeadlessHost& type(std::string_view text);
  HeadlessHost& press(int row, int column);
  HeadlessHost& release(int row, int column);
  HeadlessHost& click(int row, int column);
  HeadlessHost& motion(int row, int column);
  // The next entries added arrive at this time of the virtual clock instead of on request.
  HeadlessHost& atTime(Clock::duration sinceStart);
  HeadlessHost& onRequest();

  bool scriptUsedUp() const { return script_.empty(); }

  // Keeps every frame shown from now on, for tests that look at screens the run has moved past.
  void keepFrames() { keepingFrames_ = true; }
  const std::vector<Frame>& frames() const { return frames_; }

  // Display: the last frame shown, and how many were shown.
  const Frame& presented() const { return presented_; }
  int presentCount() const { return presentCount_; }
  const Cell& shownCell(int row, int column) const { return presented_.screen.at(row, column); }

  void waitForEvents(std::optional<Clock::time_point> deadline,
                     std::vector<InputEvent>& events) override;
  void present(const Frame& frame) override;

 private:
  struct Entry {
    InputEvent event;
    std::optional<Clock::time_point> when;
  };

  HeadlessHost& add(InputEvent event);
  std::optional<Clock::time_point> nextTimed() const;
  void takeTimedUpTo(Clock::time_point until, std::vector<InputEvent>& events);

  VirtualClock clock_;
  std::deque<Entry> script_;
  std::optional<Clock::time_point> stamping_;
  Frame presented_;
  int presentCount_ = 0;
  bool keepingFrames_ = false;
  std::vector<Frame> frames_;
};

}  // namespace quorvel::host::headless
