#pragma once

#include "host/clock.h"
#include "host/sdl/window.h"
#include "host/speaker.h"

namespace quorvel::host::sdl {

// The backends that need SDL2 live in a module of their own, loaded only when one of them is
// wanted: a run without them never maps SDL and the many libraries it brings in. This is what
// the module offers, one factory per backend. The table grows at its end, one version per field.
struct Factories {
  int version = 0;
  // The sound card: a speaker the caller owns, or null where no device opens. Prints nothing.
  Speaker* (*openSpeaker)() = nullptr;
  // The window front end, which the caller owns. Throws std::runtime_error where no window opens.
  WindowFrontEnd* (*openWindow)(const Clock& clock, const WindowSettings& settings) = nullptr;
};

inline constexpr int kFactoriesVersion = 2;
inline constexpr const char* kModuleFile = "quorvel-sdl.so";
// The module's one exported function, with C linkage so that it is found by this name.
inline constexpr const char* kEntryName = "quorvel_sdl_factories";
using Entry = const Factories* (*)();

}  // namespace quorvel::host::sdl
