// quorvel in the browser: runs the quiz on the page's canvas, speaker, print and downloads, and
// leaves its last screen there. Nothing ends the page: a run ends with a line under the screen.
#include <exception>
#include <iostream>

#include "host/run_end.h"
#include "app/system_clock.h"
#include "host/web/web_drive.h"
#include "host/web/web_host.h"
#include "host/web/web_printer.h"
#include "host/web/web_speaker.h"
#include "quiz/machine.h"

int main() {
  using namespace quorvel;
  const app::SystemClock clock;
  host::web::WebHost page(clock);
  host::web::WebSpeaker speaker(clock);
  host::web::WebPrinter printer;
  host::web::WebDrive drive;
  // A browser always has a pointer.
  quiz::Machine machine(quiz::HostParts{page, page, clock, speaker, printer, drive, true});
  bool failed = false;
  try {
    machine.run();
  } catch (const host::ProgramInterrupted&) {
    // A break key before the traps are on: the quiz ends, the page stays.
  } catch (const std::exception& failure) {
    std::cerr << "quorvel: " << failure.what() << '\n';
    failed = true;
  }
  page.finish(machine.currentFrame(), failed);
  return 0;
}
