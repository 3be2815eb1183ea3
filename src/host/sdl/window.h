#pragma once

// The window front end, as the program sees it: with sdl_module.h, the one header of host/sdl/
// that code outside it includes, and it names no SDL type.

#include <filesystem>
#include <memory>
#include <optional>

#include "host/clock.h"
#include "host/display.h"
#include "host/event_source.h"
#include "host/sdl/viewport.h"

namespace quorvel::host::sdl {

struct WindowSettings {
  Aspect aspect = Aspect::square;
  // For tests that compare the window with the frames it was given: every frame shown is
  // also written to this file (see frame_file.h).
  std::optional<std::filesystem::path> frameFile;
};

// A window titled "Quorvel" that shows the VGA text mode, scaled by whole numbers with black
// bars around, and takes the mouse by pixel and the keyboard by key. Closing it ends the program
// with status 0 (host::ProgramInterrupted); Alt+Enter and F11 switch full screen on and off.
class WindowFrontEnd : public EventSource, public Display {};

// Opens the window at the largest whole-number scale that fits the desktop. Throws
// std::runtime_error when there is no display to open it on.
std::unique_ptr<WindowFrontEnd> openWindow(const Clock& clock, const WindowSettings& settings);

}  // namespace quorvel::host::sdl
