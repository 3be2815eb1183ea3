#pragma once

#include <optional>
#include <string_view>

#include "host/input.h"

namespace quorvel::host::web {

// The modifier state of a browser key event, as the page packs it.
namespace modifier {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kMeta = 8;
inline constexpr unsigned kNumLock = 16;
inline constexpr unsigned kCapsLock = 32;
}  // namespace modifier

// A browser key event (its `code`, the physical key, and its `key`, what it types) as the
// keystroke a PC keyboard reports, as the window queues it. Nothing for the browser's own
// shortcuts (reload, tabs, zoom, full screen, developer tools, Alt and the system key), which the
// page leaves to the browser, and nothing for a key that a PC queues nothing for. A `code` that
// is empty or "Unidentified" stands for the key of the US layout that types `key`.
std::optional<KeyEvent> dosKey(std::string_view code, std::string_view key, unsigned modifiers);

// The cell under a point of the screen's box on the page (`width` by `height`, the point counted
// from its top left corner), rows and columns from 1; points outside count as the nearest cell.
MouseEvent canvasMouse(MouseAction action, double x, double y, double width, double height);

}  // namespace quorvel::host::web
