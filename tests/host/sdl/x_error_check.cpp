// Test tool, run on an X display: the X server refuses an event sent to a window that is gone, as
// it refuses SDL's wake-up event when the game's window closes at that moment. With the game's
// window open, that refusal must not end the program, and every other X error must still reach
// the handler there was before. Exit status 0 when both hold, 1 otherwise.

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <memory>

#include "app/system_clock.h"
#include "host/sdl/window.h"

namespace {

using namespace quorvel;

int errorsSeen = 0;
unsigned char lastRequest = 0;

int countError(Display*, XErrorEvent* error) {
  ++errorsSeen;
  lastRequest = error->request_code;
  return 0;
}

// A window of this connection's that no longer exists.
Window goneWindow(Display* display) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, window);
  XSync(display, False);
  return window;
}

void sendTo(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 32;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

bool fail(const char* what) {
  std::fprintf(stderr, "x_error_check: %s\n", what);
  return false;
}

bool check() {
  app::SystemClock clock;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return fail("no X display");
  }
  const Window gone = goneWindow(display);

  // Xlib's own handler is in place: without the window's care this ends the program.
  auto window = host::sdl::openWindow(clock, {});
  sendTo(display, gone);
  window.reset();

  XSetErrorHandler(&countError);
  window = host::sdl::openWindow(clock, {});
  sendTo(display, gone);
  if (errorsSeen != 0) {
    return fail("the refused event reached the handler from before");
  }
  XMapWindow(display, gone);
  XSync(display, False);
  if (errorsSeen != 1 || lastRequest != X_MapWindow) {
    return fail("another error did not reach the handler from before");
  }
  window.reset();
  if (XSetErrorHandler(nullptr) != &countError) {
    return fail("closing the window did not give the handler back");
  }
  XCloseDisplay(display);
  return true;
}

}  // namespace

int main() {
  return check() ? 0 : 1;
}
