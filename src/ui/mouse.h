#pragma once

#include <array>
#include <cstdint>

#include "ui/mouse_registers.h"
#include "ui/pc_services.h"

namespace quorvel::ui {

struct CellPosition {
  int row = 1;
  int column = 1;

  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// Pixels reported by the driver to a text cell: x / 8 + 1 in single precision, rounded to the
// nearest whole number, a half to the even one.
CellPosition pixelToCell(std::int16_t x, std::int16_t y);

// The mouse and font requests of the quiz. One input and one output register block serve all of
// them, so a register a request does not set keeps its earlier value.
class Mouse {
 public:
  explicit Mouse(PcServices& services) : services_(services) {}

  // True when a driver answers.
  bool mouseReset();
  void mouseShow();
  void mouseHide();
  // Left-button presses since the last such request; the press position lands in the output block.
  std::int16_t mousePressInfo();
  std::int16_t mouseReleaseInfo();
  // Bright white character 64 on light grey: (cell AND 0) XOR 7F40h.
  void setTextPointer();
  void loadPointerGlyph(const host::Glyph& glyph);

  // The position in pixels that the driver reported last.
  std::int16_t reportedX() const { return out_.cx; }
  std::int16_t reportedY() const { return out_.dx; }

 private:
  void callMouse(std::int16_t function);

  PcServices& services_;
  MouseRegisters in_;
  MouseRegisters out_;
};

}  // namespace quorvel::ui
