#include "host/web/web_host.h"

#include <emscripten/emscripten.h>

#include <cstddef>

#include "host/kit/wait_time.h"
#include "host/web/page.h"
#include "host/web/web_input.h"

namespace quorvel::host::web {
namespace {

constexpr const char* kEndLine = "The quiz has ended. Reload the page to play again.";
constexpr const char* kFailedLine =
    "The quiz stopped after an error. Reload the page to play again.";

constexpr int kEventNumbers = 5;

// A pointer event of the page, its point and the canvas's size in numbers 1 to 4, through the
// gate that every front end's mouse passes.
void passMouse(kit::MouseGate& gate, MouseAction action, const double* event,
               std::vector<InputEvent>& events) {
  if (const std::optional<MouseEvent> passed =
          gate.pass(canvasMouse(action, event[1], event[2], event[3], event[4]))) {
    events.push_back(*passed);
  }
}

}  // namespace

void WebHost::waitForEvents(std::optional<Clock::time_point> deadline,
                            std::vector<InputEvent>& events) {
  if (takeEvents(events)) {
    return;
  }
  int timeoutMs = -1;
  if (deadline) {
    const Clock::duration left = *deadline - clock_.now();
    if (left <= Clock::duration::zero()) {
      return;
    }
    timeoutMs = kit::waitMilliseconds(left);
  }
  quorvel_page_wait(timeoutMs);
  takeEvents(events);
}

bool WebHost::takeEvents(std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  double event[kEventNumbers] = {};
  while (quorvel_page_next_event(event)) {
    const auto number = [&event](int index) { return static_cast<std::uint8_t>(event[index]); };
    switch (static_cast<PageEvent>(static_cast<int>(event[0]))) {
      case PageEvent::key:
        events.push_back(KeyEvent{number(1), number(2), number(3)});
        break;
      case PageEvent::press:
        passMouse(mouseGate_, MouseAction::press, event, events);
        break;
      case PageEvent::release:
        passMouse(mouseGate_, MouseAction::release, event, events);
        break;
      case PageEvent::motion:
        passMouse(mouseGate_, MouseAction::motion, event, events);
        break;
    }
  }
  return events.size() > before;
}

void WebHost::present(const Frame& frame) {
  if (frame.keysWanted != keysWanted_) {
    keysWanted_ = frame.keysWanted;
    quorvel_page_keys_wanted(keysWanted_);
  }
  const std::vector<std::uint8_t>& image = renderer_.render(frame);
  if (shown_ && !renderer_.changed()) {
    return;
  }
  shown_ = true;
  std::size_t at = 0;
  for (const Cell& cell : frame.screen.cells) {
    cells_[at++] = cell.character;
    cells_[at++] = cell.foreground;
    cells_[at++] = cell.background;
  }
  quorvel_page_show(image.data(), cells_.data());
}

void WebHost::finish(const Frame& finalFrame, bool failed) {
  present(finalFrame);
  quorvel_page_end(failed ? kFailedLine : kEndLine);
}

}  // namespace quorvel::host::web

// The page maps each key while its event is being handled, so that it can leave the keys the
// quiz does not take to the browser. The program is asleep in a wait then: the page writes the
// key's names into these buffers rather than onto the program's stack.
namespace {
constexpr std::size_t kKeyNameBytes = 32;
char keyNames[2][kKeyNameBytes];
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* quorvel_web_key_name(int which) {
  return keyNames[which == 0 ? 0 : 1];
}

// The key named in the buffers (its code, then what it types), packed as character, scan code
// and shift flags in the low three bytes, or -1 for a key the quiz does not take.
extern "C" EMSCRIPTEN_KEEPALIVE int quorvel_web_key(unsigned modifiers) {
  const std::optional<quorvel::host::KeyEvent> mapped =
      quorvel::host::web::dosKey(keyNames[0], keyNames[1], modifiers);
  if (!mapped) {
    return -1;
  }
  return mapped->character | (mapped->scanCode << 8) | (mapped->shiftFlags << 16);
}
