/*
 * Turns a shared library into a table of factories. Both public loaders go through open, which
 * accepts a library only if its entry function yields a table of the expected version. They differ
 * in where the path comes from and in whether a failure is explained on standard error.
 */
#include "host/sdl_loader/module_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <system_error>

namespace quorvel::host::sdl_loader {

using sdl::Entry;
using sdl::Factories;
using sdl::kEntryName;
using sdl::kFactoriesVersion;
using sdl::kModuleFile;

namespace {

// The module's folder as installed, relative to the program's folder.
constexpr const char* kModuleFromProgram = QUORVEL_MODULE_FROM_PROGRAM;

const Factories* open(const std::filesystem::path& file, bool sayWhy) {
  // Never closed: the speaker it makes lives until the program ends.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    if (sayWhy) {
      std::fprintf(stderr, "quorvel: cannot load the SDL module: %s\n", dlerror());
    }
    return nullptr;
  }
  // A library without the entry symbol gives null here and is refused below with the same message
  // as a wrong version.
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kEntryName));
  const Factories* factories = entry == nullptr ? nullptr : entry();
  if (factories == nullptr || factories->version != kFactoriesVersion) {
    if (sayWhy) {
      std::fprintf(stderr,
                   "quorvel: cannot load the SDL module: %s is not the module of this version\n",
                   file.c_str());
    }
    return nullptr;
  }
  return factories;
}

const Factories* findInstalled() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fputs("quorvel: cannot load the SDL module: the program cannot tell where it is\n",
               stderr);
    return nullptr;
  }
  const std::filesystem::path beside = program.parent_path() / kModuleFile;
  // A file found here settles the choice: if it fails to load, the installed folder is not tried.
  if (std::filesystem::exists(beside, error)) {
    return open(beside, true);
  }
  return open((program.parent_path() / kModuleFromProgram / kModuleFile).lexically_normal(), true);
}

}  // namespace

bool moduleBuilt() {
  return QUORVEL_MODULE_BUILT;
}

const Factories* installedFactories() {
  // The static keeps a null result too, so a failed search is neither repeated nor reported twice.
  static const Factories* const factories = moduleBuilt() ? findInstalled() : nullptr;
  return factories;
}

const Factories* loadFactories(const std::filesystem::path& file) {
  return open(file, false);
}

}  // namespace quorvel::host::sdl_loader
