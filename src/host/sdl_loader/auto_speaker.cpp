/*
 * Takes ownership of the raw speaker pointer the module returns, and falls back to silence when
 * module or pointer is null.
 */
#include "host/sdl_loader/auto_speaker.h"

#include "host/audio/silent_speaker.h"

namespace quorvel::host::sdl_loader {

std::unique_ptr<Speaker> openAutoSpeaker(const Clock& clock, const sdl::Factories* module) {
  if (module != nullptr) {
    if (Speaker* card = module->openSpeaker()) {
      return std::unique_ptr<Speaker>(card);
    }
  }
  return std::make_unique<audio::SilentSpeaker>(clock);
}

}  // namespace quorvel::host::sdl_loader
