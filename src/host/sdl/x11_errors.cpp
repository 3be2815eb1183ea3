#include "host/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace quorvel::host::sdl {
namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);

// Xlib keeps one handler for the whole process, so the one it had is kept here too.
XErrorHandler previousHandler = nullptr;

int letLateWakeupPass(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

SetErrorHandler errorHandlerSetter(void* library) {
  return reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
}

}  // namespace

LateWakeupTolerance::LateWakeupTolerance() {
  // The same Xlib that SDL loads for itself; the program does not link it. Without it SDL
  // cannot use X11 either, and there is nothing to do.
  library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    return;
  }
  const SetErrorHandler setHandler = errorHandlerSetter(library_);
  if (setHandler == nullptr) {
    dlclose(library_);
    library_ = nullptr;
    return;
  }
  previousHandler = setHandler(&letLateWakeupPass);
}

LateWakeupTolerance::~LateWakeupTolerance() {
  if (library_ == nullptr) {
    return;
  }
  errorHandlerSetter(library_)(previousHandler);
  previousHandler = nullptr;
  dlclose(library_);
}

}  // namespace quorvel::host::sdl
