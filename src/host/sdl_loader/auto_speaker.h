#pragma once

#include <memory>

#include "host/clock.h"
#include "host/sdl/sdl_module.h"
#include "host/speaker.h"

namespace quorvel::host::sdl_loader {

// The sound card through the SDL module when it is there and a device opens, otherwise silence
// that keeps the same pauses on `clock`.
std::unique_ptr<Speaker> openAutoSpeaker(const Clock& clock, const sdl::Factories* module);

}  // namespace quorvel::host::sdl_loader
