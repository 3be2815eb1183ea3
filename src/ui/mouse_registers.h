#pragma once

#include <cstdint>

namespace quorvel::ui {

// The register block exchanged with the mouse driver and the video BIOS, in this order.
struct MouseRegisters {
  std::int16_t ax = 0;
  std::int16_t bx = 0;
  std::int16_t cx = 0;
  std::int16_t dx = 0;
  std::int16_t bp = 0;
  std::int16_t si = 0;
  std::int16_t di = 0;
  std::int16_t flags = 0;
  std::int16_t ds = -1;  // -1: keep the segment register as it is
  std::int16_t es = -1;

  friend bool operator==(const MouseRegisters&, const MouseRegisters&) = default;
};

}  // namespace quorvel::ui
