// The entry of the SDL module: the table of its factories.
#include "host/sdl/sdl_module.h"
#include "host/sdl/sdl_speaker.h"
#include "host/sdl/window.h"

namespace {

using namespace quorvel::host;

Speaker* openSpeaker() {
  return sdl::SdlSpeaker::open().release();
}

sdl::WindowFrontEnd* openWindow(const Clock& clock, const sdl::WindowSettings& settings) {
  return sdl::openWindow(clock, settings).release();
}

constexpr sdl::Factories kFactories{sdl::kFactoriesVersion, openSpeaker, openWindow};

}  // namespace

extern "C" const sdl::Factories* quorvel_sdl_factories() {
  return &kFactories;
}
