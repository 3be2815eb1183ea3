#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "ui/mouse.h"

namespace quorvel::ui {

inline constexpr std::size_t kLabelWidth = 20;
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

struct Button {
  std::int16_t column = 0;
  std::int16_t row = 0;
  std::string label = std::string(kLabelWidth, ' ');  // always 20 characters
  std::int16_t enabled = kTrue;

  // The label left-aligned in 20 characters: padded with spaces, or cut.
  static std::string fixedLabel(std::string_view text);
  // Without its trailing spaces; leading ones stay.
  std::string_view trimmedLabel() const;
};

inline constexpr std::size_t kButtonCount = 9;
using ButtonTable = std::array<Button, kButtonCount>;

// The on-screen buttons, drawn with box-drawing characters of code page 437.
class Buttons {
 public:
  Buttons(console::TextConsole& console, Mouse& mouse, const ButtonTable& table,
          std::int16_t& lastPressed)
      : console_(console), mouse_(mouse), table_(table), lastPressed_(lastPressed) {}

  void drawButtonRaised(std::int16_t index);
  void drawButtonPressed(std::int16_t index);
  // Whether the position the mouse driver reported last lies on the button: -1 or 0.
  std::int16_t mouseOverButton(std::int16_t index) const;

  std::int16_t lastPressed() const { return lastPressed_; }

 private:
  struct Look {
    int litColour;
    int shadowColour;
    std::uint8_t topLeft, top, topRight, side, rightSide, bottomLeft, bottom, bottomRight;
  };
  void draw(std::int16_t index, const Look& look);

  console::TextConsole& console_;
  Mouse& mouse_;
  const ButtonTable& table_;
  std::int16_t& lastPressed_;
};

}  // namespace quorvel::ui
