#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvel::host::posix {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Whether a desktop answers where the environment points: the Wayland compositor that
// WAYLAND_DISPLAY names, or the X server that DISPLAY names, reached at the sockets their own
// client libraries use. It only connects and hangs up, and loads no library: a run that goes on
// in the terminal never maps SDL, and a display that is named but gone is no reason to try the
// window.
bool desktopAnswers(const EnvironmentLookup& environment);

}  // namespace quorvel::host::posix
