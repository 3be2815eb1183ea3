/*
 * Turns pointer requests into register blocks for interrupts 33h and 10h: a method fills in_,
 * callMouse adds the function number as ax and raises the interrupt, and answers are read from
 * out_. Since reportedX and reportedY read out_ as well, they are meant to be used right after
 * mousePressInfo or mouseReleaseInfo.
 */
#include "ui/mouse.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui {
namespace {

constexpr std::int16_t kGlyphOffset = 0x0100;

// 4 pixels give 1.5 and so cell 2, 12 pixels give 2.5 and also cell 2, 20 pixels give 3.5 and cell
// 4.
int cellOf(std::int16_t pixels) {
  // The default rounding mode rounds a half to the even neighbour.
  return static_cast<int>(std::nearbyint(static_cast<float>(pixels) / 8.0f + 1.0f));
}

}  // namespace

CellPosition pixelToCell(std::int16_t x, std::int16_t y) {
  return CellPosition{cellOf(y), cellOf(x)};
}

void Mouse::callMouse(std::int16_t function) {
  in_.ax = function;
  services_.callInterrupt(kMouseInterrupt, in_, out_);
}

bool Mouse::mouseReset() {
  callMouse(0);
  return out_.ax == -1;
}

void Mouse::mouseShow() {
  callMouse(1);
}

void Mouse::mouseHide() {
  callMouse(2);
}

std::int16_t Mouse::mousePressInfo() {
  in_.bx = 0;
  callMouse(5);
  return out_.bx;
}

std::int16_t Mouse::mouseReleaseInfo() {
  in_.bx = 0;
  callMouse(6);
  return out_.bx;
}

void Mouse::setTextPointer() {
  in_.bx = 0;
  in_.cx = 0;
  in_.dx = 0x7F40;
  callMouse(10);
}

void Mouse::loadPointerGlyph(const host::Glyph& glyph) {
  std::copy(glyph.begin(), glyph.end(),
            services_.dataSegment().begin() + static_cast<std::ptrdiff_t>(kGlyphOffset));
  in_.ax = 0x1100;
  in_.bx = PcServices::kGlyphBytes << 8;  // bytes a character, font block 0
  in_.cx = 1;
  in_.dx = host::kPointerCharacter;
  in_.es = PcServices::kDataSegment;
  in_.bp = kGlyphOffset;
  services_.callInterrupt(kVideoInterrupt, in_, out_);
}

}  // namespace quorvel::ui
