/*
 * Plays a scripted run of key and mouse events into the program and keeps the frames it shows. The
 * builder calls append entries, each stamped with the arrival time then in force, or with none.
 * waitForEvents takes entries out again and moves the virtual clock, so no real time passes.
 * atTime and onRequest must come before the entries they are to affect.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quorvel::host::headless {

double VirtualClock::secondsSinceMidnight() const {
  const double elapsed = std::chrono::duration<double>(now_.time_since_epoch()).count();
  // Wraps at midnight: a noon start (43200) plus 13 hours (46800) gives 90000, which becomes 3600,
  // one o'clock.
  return std::fmod(startOfDay_ + elapsed, 86400.0);
}

void VirtualClock::advanceTo(time_point when) {
  // Never runs backwards: an entry whose time has already passed is delivered without rewinding
  // the clock.
  now_ = std::max(now_, when);
}

HeadlessHost& HeadlessHost::add(InputEvent event) {
  script_.push_back(Entry{event, stamping_});
  return *this;
}

HeadlessHost& HeadlessHost::key(std::uint8_t character, std::uint8_t scanCode, std::uint8_t flags) {
  return add(KeyEvent{character, scanCode, flags});
}

HeadlessHost& HeadlessHost::extendedKey(std::uint8_t scanCode, std::uint8_t flags) {
  return add(KeyEvent{0, scanCode, flags});
}

HeadlessHost& HeadlessHost::enter() {
  return key(keyboard::kEnterKey.character, keyboard::kEnterKey.scanCode);
}
HeadlessHost& HeadlessHost::escape() {
  return key(keyboard::kEscapeKey.character, keyboard::kEscapeKey.scanCode);
}
HeadlessHost& HeadlessHost::backspace() {
  return key(keyboard::kBackspaceKey.character, keyboard::kBackspaceKey.scanCode);
}

HeadlessHost& HeadlessHost::type(std::string_view text) {
  for (const char character : text) {
    key(static_cast<std::uint8_t>(character));
  }
  return *this;
}

HeadlessHost& HeadlessHost::press(int row, int column) {
  return add(MouseEvent{MouseAction::press, row, column});
}

HeadlessHost& HeadlessHost::release(int row, int column) {
  return add(MouseEvent{MouseAction::release, row, column});
}

HeadlessHost& HeadlessHost::click(int row, int column) {
  return press(row, column).release(row, column);
}

HeadlessHost& HeadlessHost::motion(int row, int column) {
  return add(MouseEvent{MouseAction::motion, row, column});
}

HeadlessHost& HeadlessHost::atTime(Clock::duration sinceStart) {
  // Counted from the clock's zero, not from its present time, and in force until the next atTime
  // or onRequest.
  stamping_ = Clock::time_point{} + sinceStart;
  return *this;
}

HeadlessHost& HeadlessHost::onRequest() {
  stamping_.reset();
  return *this;
}

std::optional<Clock::time_point> HeadlessHost::nextTimed() const {
  std::optional<Clock::time_point> earliest;
  for (const Entry& entry : script_) {
    if (entry.when && (!earliest || *entry.when < *earliest)) {
      earliest = entry.when;
    }
  }
  return earliest;
}

void HeadlessHost::takeTimedUpTo(Clock::time_point until, std::vector<InputEvent>& events) {
  // Timed entries keep their script order among themselves.
  for (auto entry = script_.begin(); entry != script_.end();) {
    if (entry->when && *entry->when <= until) {
      clock_.advanceTo(*entry->when);
      events.push_back(entry->event);
      entry = script_.erase(entry);
    } else {
      ++entry;
    }
  }
}

void HeadlessHost::waitForEvents(std::optional<Clock::time_point> deadline,
                                 std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  if (deadline) {
    const std::optional<Clock::time_point> timed = nextTimed();
    if (timed && *timed <= *deadline) {
      // Stops at the earliest entry, not at the deadline: from 0 s, with entries at 2 s and 5 s
      // and a deadline of 6 s, this wait hands out the first and leaves the clock at 2 s.
      takeTimedUpTo(*timed, events);
    } else {
      clock_.advanceTo(*deadline);
    }
    // Untimed entries stay in the script for a wait without a deadline.
    return;
  }
  // Timed entries already due go ahead of untimed ones.
  takeTimedUpTo(clock_.now(), events);
  if (events.size() > before) {
    return;
  }
  const auto untimed =
      std::find_if(script_.begin(), script_.end(), [](const Entry& entry) { return !entry.when; });
  if (untimed != script_.end()) {
    events.push_back(untimed->event);
    script_.erase(untimed);
    return;
  }
  if (const std::optional<Clock::time_point> timed = nextTimed()) {
    takeTimedUpTo(*timed, events);
    return;
  }
  // Nothing more can arrive, so this wait would never end.
  throw ScriptExhausted();
}

void HeadlessHost::present(const Frame& frame) {
  presented_ = frame;
  ++presentCount_;
  if (keepingFrames_) {
    frames_.push_back(frame);
  }
}

}  // namespace quorvel::host::headless
