#pragma once

#include <optional>
#include <string>

namespace quorvel::host::terminal {

// The mouse driver is there when standard input and output are a terminal and terminfo says that
// terminal reports the mouse. Asked without writing anything to the terminal. Where it is not
// there, the result says why and what the player can do, in one line; the window is offered
// only where `windowPossible`, a desktop to show it on.
std::optional<std::string> whyNoMouse(bool windowPossible);

}  // namespace quorvel::host::terminal
