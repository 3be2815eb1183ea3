#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/event_pump.h"
#include "ui/buttons.h"
#include "ui/mouse.h"

namespace quorvel::ui {

// A button that a screen listens to, the command letter it sets and where it leads.
template <typename Next>
struct LiveButton {
  std::int16_t index;
  std::string_view letter;
  Next next;
};

// Waits until a live button is pressed, draws it pressed, sets the command and returns where the
// button leads. A release pops the button last pressed up again, wherever it is.
template <typename Next>
Next pollCommands(Buttons& buttons, Mouse& mouse, console::EventPump& pump, std::string& command,
                  std::span<const LiveButton<Next>> live) {
  for (;;) {
    const std::int16_t presses = mouse.mousePressInfo();
    if (presses != 0) {
      for (const LiveButton<Next>& button : live) {
        if (buttons.mouseOverButton(button.index) != 0) {
          buttons.drawButtonPressed(button.index);
          command = button.letter;
          return button.next;
        }
      }
    }
    const std::int16_t releases = mouse.mouseReleaseInfo();
    if (releases != 0) {
      buttons.drawButtonRaised(buttons.lastPressed());
    }
    if (presses == 0 && releases == 0) {
      // Nothing to do until the player does something: sleep instead of spinning.
      pump.waitForInput();
    }
  }
}

}  // namespace quorvel::ui
