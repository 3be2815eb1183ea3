// A small fixed program on the real terminal host, for the terminal tests: it draws a known
// screen, reports where the left button went down and up as the mouse driver tells it, shows
// the codes of the keys it reads, switches on the Ctrl+Break trap on "t", ends on "q", and
// calls std::terminate on "!", as a program does that breaks down, and on "s" stops itself and
// then shows the key that readKey finds waiting.
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/system_clock.h"
#include "console/event_pump.h"
#include "console/text_console.h"
#include "host/run_end.h"
#include "host/terminal/terminal_host.h"
#include "ui/mouse.h"
#include "ui/pc_services.h"

namespace {

using namespace quorvel;

constexpr const char* kNoMouseDriver = "Mousedriver not installed.";
constexpr host::Glyph kArrow{128, 192, 192, 224, 240, 240, 248, 252,
                             252, 254, 255, 252, 216, 24,  12,  12};

std::optional<std::string> environmentValue(const char* name) {
  if (const char* value = std::getenv(name)) {
    return std::string(value);
  }
  return std::nullopt;
}

void run(console::TextConsole& console, ui::Mouse& mouse, console::EventPump& pump) {
  if (!mouse.mouseReset()) {
    console.printLine(kNoMouseDriver);
    return;
  }
  mouse.loadPointerGlyph(kArrow);
  mouse.setTextPointer();
  console.setColour(0, 7);
  console.clearScreen();
  console.printLine("\xDA\xC4\xC4\xC4\xC4\xC4\xBF");
  console.printLine("\xB3probe\xB3");
  console.printLine("\xC0\xC4\xC4\xC4\xC4\xC4\xD9");
  console.setColour(14);
  console.printLine("yellow");
  console.setColour(0);
  mouse.mouseShow();
  for (;;) {
    pump.waitForInput();
    console.serviceKeyTraps();
    if (mouse.mousePressInfo() > 0) {
      const ui::CellPosition cell = ui::pixelToCell(mouse.reportedX(), mouse.reportedY());
      console.printLine("press row " + std::to_string(cell.row) + " column " +
                        std::to_string(cell.column));
    }
    if (mouse.mouseReleaseInfo() > 0) {
      console.printLine("release");
    }
    for (std::string key = console.readKey(); !key.empty(); key = console.readKey()) {
      if (key == "q") {
        return;
      }
      if (key == "!") {
        std::terminate();
      }
      if (key == "s") {
        // Stopped, so what is typed meanwhile is only in the terminal; readKey must read it.
        std::raise(SIGSTOP);
        const std::string waiting = console.readKey();
        console.printLine(waiting.empty() ? "no key waiting"
                                          : "waiting key " + std::to_string(waiting[0]));
        continue;
      }
      if (key == "t") {
        console.trapKey(16, 132, 70, [] {});
        console.printLine("trapped");
        continue;
      }
      std::string codes = "key";
      for (const char code : key) {
        codes += " " + std::to_string(static_cast<unsigned char>(code));
      }
      console.printLine(codes);
    }
  }
}

}  // namespace

int main() {
  std::setlocale(LC_CTYPE, "");
  const app::SystemClock clock;
  // The probe is only ever run on a terminal: it has no window to offer.
  host::terminal::TerminalHost terminal(clock, environmentValue, false);
  console::EventPump pump(terminal, terminal, clock);
  console::TextConsole console(pump);
  ui::PcServices services(terminal.mousePresent());
  ui::Mouse mouse(services);
  pump.setKeySink(console);
  pump.setMouseSink(services);
  pump.addLayer(console);
  pump.addLayer(services);
  int status = 0;
  try {
    run(console, mouse, pump);
  } catch (const host::ProgramInterrupted& interrupted) {
    status = interrupted.exitStatus();
  }
  terminal.finish(pump.composeFrame());
  return status;
}
