// The entry of the SDL module: the table of its factories.
#include "host/sdl/sdl_speaker.h"
#include "host/sdl/sdl_module.h"
#include "host/sdl/window.h"

namespace {

using namespace quorvel::host;

Speaker* openSpeaker() {
  return audio::SdlSpeaker::open().release();
}

window::WindowFrontEnd* openWindow(const Clock& clock, const window::WindowSettings& settings) {
  return window::openWindow(clock, settings).release();
}

constexpr sdl_module::Factories kFactories{sdl_module::kFactoriesVersion, openSpeaker, openWindow};

}  // namespace

extern "C" const sdl_module::Factories* quorvel_sdl_factories() {
  return &kFactories;
}
