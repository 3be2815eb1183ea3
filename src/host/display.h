#pragma once

#include "host/screen.h"

namespace quorvel::host {

// Shows frames of the text screen to the player.
class Display {
 public:
  virtual ~Display() = default;
  virtual void present(const Frame& frame) = 0;
};

}  // namespace quorvel::host
