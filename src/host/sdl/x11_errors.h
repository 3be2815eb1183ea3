#pragma once

namespace quorvel::host::sdl {

// SDL wakes its own wait for events with an event that it sends to the window over a second
// connection to the X server. When the window closes at that moment, the server refuses the
// event, and Xlib's default error handler ends the program with status 1 as SDL closes that
// connection. While this lives, that one refusal is let pass; every other error goes to the
// handler there was before. Made before SDL's video starts: SDL puts back the handler it found
// before it closes its connections, and that must be this one.
class LateWakeupTolerance {
 public:
  LateWakeupTolerance();
  ~LateWakeupTolerance();
  LateWakeupTolerance(const LateWakeupTolerance&) = delete;
  LateWakeupTolerance& operator=(const LateWakeupTolerance&) = delete;

 private:
  void* library_ = nullptr;
};

}  // namespace quorvel::host::sdl
