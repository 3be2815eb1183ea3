/*
 * Answers interrupts 33h and 10h from state held in PcServices. callInterrupt copies the caller's
 * signed block into unsigned registers, lets mouseFunction or fontFunction change them, and copies
 * them back. Between calls deliverMouse moves the pointer and counts presses and releases; a press
 * or release request then hands out its count and clears it. drawInto puts the loaded glyphs and,
 * when shown, the pointer into a frame without changing the driver state.
 */
#include "ui/pc_services.h"

#include <algorithm>
#include <limits>

namespace quorvel::ui {
namespace {

constexpr std::uint16_t kDriverPresent = 0xFFFF;
constexpr std::uint16_t kMouseButtonCount = 2;
constexpr int kPixelsPerCell = 8;

enum MouseFunction : std::uint16_t {
  kReset = 0,
  kShowPointer = 1,
  kHidePointer = 2,
  kPressInfo = 5,
  kReleaseInfo = 6,
  kTextPointer = 10,
};
constexpr std::uint16_t kLoadUserFont = 0x1100;
constexpr std::uint16_t kLeftButton = 0;

// Unsigned registers keep shifts and masks free of sign extension. signedWord takes the same bits
// back, so kDriverPresent reaches the caller as -1, the value mouseReset tests for.
std::uint16_t word(std::int16_t value) {
  return static_cast<std::uint16_t>(value);
}
std::int16_t signedWord(std::uint16_t value) {
  return static_cast<std::int16_t>(value);
}
std::uint8_t highByte(std::uint16_t value) {
  return static_cast<std::uint8_t>(value >> 8);
}
std::uint8_t lowByte(std::uint16_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// Stops at 32767, so a count left unread for long cannot turn negative.
void countUp(std::int16_t& count) {
  if (count < std::numeric_limits<std::int16_t>::max()) {
    ++count;
  }
}

// The first pixel of a cell: 0 for cell 1, 632 for cell 80. Rows use it too, so deliverMouse
// limits them to 25 beforehand.
std::int16_t pixelOf(int cell) {
  return static_cast<std::int16_t>((std::clamp(cell, 1, 80) - 1) * kPixelsPerCell);
}

}  // namespace

void PcServices::callInterrupt(std::int16_t interruptNumber, const MouseRegisters& in,
                               MouseRegisters& out) {
  // ds_ and es_ outlive the call: a segment set once stays in force until another request sets it.
  if (in.ds != -1) {
    ds_ = word(in.ds);
  }
  if (in.es != -1) {
    es_ = word(in.es);
  }
  Registers regs{word(in.ax), word(in.bx), word(in.cx), word(in.dx),
                 word(in.bp), word(in.si), word(in.di), word(in.flags)};
  if (interruptNumber == kMouseInterrupt && mousePresent_) {
    mouseFunction(regs);
  } else if (interruptNumber == kVideoInterrupt) {
    fontFunction(regs);
  }
  // Without a driver the interrupt returns at once and every register comes back as it went in.
  out = MouseRegisters{signedWord(regs.ax), signedWord(regs.bx),    signedWord(regs.cx),
                       signedWord(regs.dx), signedWord(regs.bp),    signedWord(regs.si),
                       signedWord(regs.di), signedWord(regs.flags), signedWord(ds_),
                       signedWord(es_)};
  if (afterEachCall_) {
    afterEachCall_();
  }
}

void PcServices::mouseFunction(Registers& regs) {
  switch (regs.ax) {
    case kReset:
      visibility_ = -1;
      pointerX_ = 320;
      pointerY_ = 96;
      presses_ = releases_ = 0;
      softwarePointer_ = true;
      screenMask_ = 0x77FF;
      cursorMask_ = 0x7700;
      regs.ax = kDriverPresent;
      regs.bx = kMouseButtonCount;
      break;
    case kShowPointer:
      // Hides nest: each one needs its own show, while extra shows stop at 0, the one value at
      // which drawInto draws the pointer.
      visibility_ = std::min(visibility_ + 1, 0);
      break;
    case kHidePointer:
      visibility_ = std::max(visibility_ - 1, int{std::numeric_limits<std::int16_t>::min()});
      break;
    case kPressInfo:
    case kReleaseInfo: {
      // Must be read before the next line replaces the function number in ax with the button
      // state.
      const bool press = regs.ax == kPressInfo;
      regs.ax = leftDown_ ? 1 : 0;
      if (regs.bx != kLeftButton) {
        // Only the left button is ever pressed here.
        regs.bx = 0;
        regs.cx = word(pointerX_);
        regs.dx = word(pointerY_);
        break;
      }
      // The reference lets the last assignment clear just the counter asked for. The stored
      // position stays, so a repeated request returns count 0 with the same position.
      std::int16_t& count = press ? presses_ : releases_;
      regs.bx = word(count);
      regs.cx = word(press ? pressX_ : releaseX_);
      regs.dx = word(press ? pressY_ : releaseY_);
      count = 0;
      break;
    }
    case kTextPointer:
      softwarePointer_ = regs.bx == 0;
      screenMask_ = regs.cx;
      cursorMask_ = regs.dx;
      break;
    default:
      break;
  }
}

void PcServices::fontFunction(Registers& regs) {
  if (regs.ax != kLoadUserFont || lowByte(regs.bx) != 0) {
    return;  // only font block 0 is shown
  }
  const std::size_t bytesPerCharacter = highByte(regs.bx);
  const std::size_t first = regs.dx;
  // The table must lie in the program's data segment; anything else cannot be reached here.
  if (es_ != word(kDataSegment) || bytesPerCharacter == 0) {
    return;
  }
  for (std::size_t index = 0; index < regs.cx && first + index < loadedGlyphs_.size(); ++index) {
    // Summed in size_t, so the offset does not wrap at 64 KB; bytes past the segment's end stay
    // zero in the glyph.
    const std::size_t start = regs.bp + index * bytesPerCharacter;
    host::Glyph glyph{};
    for (std::size_t byte = 0; byte < std::min<std::size_t>(bytesPerCharacter, kGlyphBytes);
         ++byte) {
      if (start + byte < dataSegment_.size()) {
        glyph[byte] = dataSegment_[start + byte];
      }
    }
    loadedGlyphs_[first + index] = glyph;
  }
}

void PcServices::deliverMouse(const host::MouseEvent& mouse) {
  pointerX_ = pixelOf(mouse.column);
  pointerY_ = pixelOf(std::min(mouse.row, 25));
  switch (mouse.action) {
    case host::MouseAction::press:
      leftDown_ = true;
      countUp(presses_);
      pressX_ = pointerX_;
      pressY_ = pointerY_;
      break;
    case host::MouseAction::release:
      leftDown_ = false;
      countUp(releases_);
      releaseX_ = pointerX_;
      releaseY_ = pointerY_;
      break;
    case host::MouseAction::motion:
      break;
  }
}

void PcServices::drawInto(host::Frame& frame) const {
  frame.loadedGlyphs = loadedGlyphs_;
  if (!mousePresent_ || visibility_ != 0 || !softwarePointer_) {
    return;
  }
  host::Cell& cell =
      frame.screen.at(pointerY_ / kPixelsPerCell + 1, pointerX_ / kPixelsPerCell + 1);
  // The software pointer: (cell AND screen mask) XOR pointer mask, character in the low byte.
  const auto attribute = static_cast<std::uint16_t>(cell.foreground | (cell.background << 4));
  // With masks 77FFh and 7700h, a light grey A on black, 0741h, becomes 7041h, black on light
  // grey. With masks 0 and 7F40h any cell becomes character 40h in colours 15 on 7.
  const auto shown =
      static_cast<std::uint16_t>(((cell.character | (attribute << 8)) & screenMask_) ^ cursorMask_);
  cell.character = lowByte(shown);
  cell.foreground = static_cast<std::uint8_t>(highByte(shown) & 0x0F);
  cell.background = static_cast<std::uint8_t>((highByte(shown) >> 4) & 0x07);
}

}  // namespace quorvel::ui
