/*
 * Draws three-row text buttons, raised or pressed, and tells whether the mouse is over one. Both
 * looks go through draw and differ only in the colours and edge characters handed to it. Drawing
 * and hit test each work out the width from the trimmed label, as its length plus 6, and must
 * change together. An index is used unchecked, so it must name an entry of the table.
 */
#include "ui/buttons.h"

#include "console/colours.h"

namespace quorvel::ui {
namespace {

using console::colour::kBlack;
using console::colour::kBrightWhite;
using console::colour::kDarkGrey;

std::string repeated(std::uint8_t character, std::size_t count) {
  return std::string(count, static_cast<char>(character));
}

std::string single(std::uint8_t character) {
  return repeated(character, 1);
}

}  // namespace

std::string Button::fixedLabel(std::string_view text) {
  std::string label(text.substr(0, kLabelWidth));
  label.resize(kLabelWidth, ' ');
  return label;
}

std::string_view Button::trimmedLabel() const {
  const std::string_view text(label);
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

void Buttons::draw(std::int16_t index, const Look& look) {
  const Button& button = table_[static_cast<std::size_t>(index)];
  const std::string_view label = button.trimmedLabel();
  // Two blanks on each side of the label; the corners add two more columns, so "exit" has an edge
  // of 8 and a box of 10.
  const std::size_t edge = label.size() + 4;
  mouse_.mouseHide();

  // Each row left to right: the piece on the left, the label on the middle row, the right piece.
  console_.locate(button.row, button.column);
  console_.setColour(look.litColour);
  console_.printText(single(look.topLeft) + repeated(look.top, edge));
  console_.setColour(look.shadowColour);
  console_.printLine(single(look.topRight));

  console_.locate(button.row + 1, button.column);
  console_.setColour(look.litColour);
  console_.printText(single(look.side));
  console_.setColour(button.enabled != 0 ? kBlack : kDarkGrey);
  console_.printText("  " + std::string(label) + "  ");
  console_.setColour(look.shadowColour);
  console_.printLine(single(look.rightSide));

  console_.locate(button.row + 2, button.column);
  console_.setColour(look.litColour);
  console_.printText(single(look.bottomLeft));
  // Set last, this colour stays in force after draw: dark grey for a raised button, bright white
  // for a pressed one, which nextQuestion relies on for its end line.
  console_.setColour(look.shadowColour);
  console_.printLine(repeated(look.bottom, edge) + single(look.bottomRight));

  mouse_.mouseShow();
}

void Buttons::drawButtonRaised(std::int16_t index) {
  // Bright single lines top and left, dark double lines bottom and right: ┌─╖ │ ║ ╘═╝
  draw(index, Look{kBrightWhite, kDarkGrey, 218, 196, 183, 179, 186, 212, 205, 188});
}

void Buttons::drawButtonPressed(std::int16_t index) {
  // The same edges with their colours swapped: ╔═╕ ║ │ ╙─┘
  draw(index, Look{kDarkGrey, kBrightWhite, 201, 205, 184, 186, 179, 211, 196, 217});
  // Raising a button leaves this as it is.
  lastPressed_ = index;
}

std::int16_t Buttons::mouseOverButton(std::int16_t index) const {
  const Button& button = table_[static_cast<std::size_t>(index)];
  const CellPosition cell = pixelToCell(mouse_.reportedX(), mouse_.reportedY());
  const int width = static_cast<int>(button.trimmedLabel().size()) + 6;
  // The edges belong to the button: "a" at column 3, row 3 is hit in columns 3 to 9, rows 3 to 5.
  // A disabled button is hit too.
  const bool over = button.column <= cell.column && cell.column <= button.column + width - 1 &&
                    button.row <= cell.row && cell.row <= button.row + 2;
  return over ? kTrue : kFalse;
}

}  // namespace quorvel::ui
