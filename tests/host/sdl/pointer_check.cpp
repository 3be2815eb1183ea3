// Test tool: says whether the X server shows a pointer where the mouse is, "shown" or "hidden"
// (a cursor image with no opaque pixel), as XFixes reports the cursor on screen.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "pointer_check: no display\n");
    return 2;
  }
  XFixesCursorImage* cursor = XFixesGetCursorImage(display);
  if (cursor == nullptr) {
    std::fprintf(stderr, "pointer_check: no cursor image\n");
    return 2;
  }
  bool opaque = false;
  for (int at = 0; at < cursor->width * cursor->height; ++at) {
    opaque = opaque || (cursor->pixels[at] >> 24) != 0;  // ARGB: the alpha byte
  }
  std::puts(opaque ? "shown" : "hidden");
  XFree(cursor);
  XCloseDisplay(display);
  return 0;
}
