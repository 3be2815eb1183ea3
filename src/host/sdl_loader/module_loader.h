#pragma once

#include <filesystem>

#include "host/sdl/sdl_module.h"

namespace quorvel::host::sdl_loader {

// Whether this program was built with its SDL module (the window and the sound card) at all.
bool moduleBuilt();

// The module of this program: beside it (in the build tree), or in its library folder where it
// is installed, both found from the program's own place. Loaded at the first call and kept for
// the rest of the run; null where it cannot be, and then why is said on standard error. Null,
// and nothing said, in a build without the module.
const sdl::Factories* installedFactories();

// The module in this file, for the tests; null where it cannot be loaded or is of another version.
const sdl::Factories* loadFactories(const std::filesystem::path& file);

}  // namespace quorvel::host::sdl_loader
