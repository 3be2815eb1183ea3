#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "console/event_pump.h"
#include "host/screen.h"
#include "ui/mouse_registers.h"

namespace quorvel::ui {

inline constexpr std::int16_t kMouseInterrupt = 0x33;
inline constexpr std::int16_t kVideoInterrupt = 0x10;

// The machine services the quiz calls through interrupts: the mouse driver (33h) and the video
// BIOS font service (10h, 1100h), emulated over the host's event pump. A terminal reports cells;
// positions are kept in the pixels that a driver reports in 80-column text mode, 8 per cell.
class PcServices : public console::MouseSink, public console::FrameLayer {
 public:
  // The segment of the program's data, where far pointers passed in es:bp point.
  static constexpr std::int16_t kDataSegment = 0x1000;
  static constexpr std::size_t kDataSegmentSize = 0x10000;
  static constexpr int kGlyphBytes = host::kGlyphRows;

  explicit PcServices(bool mousePresent) : mousePresent_(mousePresent) {}

  void callInterrupt(std::int16_t interruptNumber, const MouseRegisters& in, MouseRegisters& out);
  // Called after every interrupt has been served, as a debugger's breakpoint on the driver
  // would be: it lets a check see what was on the screen while the pointer was shown.
  void afterEachCall(std::function<void()> observer) { afterEachCall_ = std::move(observer); }

  std::span<std::uint8_t> dataSegment() { return dataSegment_; }

  void deliverMouse(const host::MouseEvent& mouse) override;
  void drawInto(host::Frame& frame) const override;

  int visibility() const { return visibility_; }
  // The glyph that the font service wrote for a code, if any.
  const std::optional<host::Glyph>& glyph(std::uint8_t character) const {
    return loadedGlyphs_[character];
  }

 private:
  struct Registers {
    std::uint16_t ax, bx, cx, dx, bp, si, di, flags;
  };

  void mouseFunction(Registers& regs);
  void fontFunction(Registers& regs);

  bool mousePresent_;
  std::function<void()> afterEachCall_;
  std::uint16_t ds_ = static_cast<std::uint16_t>(kDataSegment);
  std::uint16_t es_ = static_cast<std::uint16_t>(kDataSegment);
  std::array<std::uint8_t, kDataSegmentSize> dataSegment_{};

  // Driver state after a reset: pointer hidden, in the middle of the 640x200 virtual screen.
  int visibility_ = -1;
  std::int16_t pointerX_ = 320;
  std::int16_t pointerY_ = 96;
  bool leftDown_ = false;
  std::int16_t presses_ = 0;
  std::int16_t releases_ = 0;
  std::int16_t pressX_ = 0;
  std::int16_t pressY_ = 0;
  std::int16_t releaseX_ = 0;
  std::int16_t releaseY_ = 0;
  bool softwarePointer_ = true;
  std::uint16_t screenMask_ = 0x77FF;
  std::uint16_t cursorMask_ = 0x7700;

  std::array<std::optional<host::Glyph>, host::kFontGlyphs> loadedGlyphs_{};
};

}  // namespace quorvel::ui
