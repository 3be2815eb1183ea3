// quorvel in the browser: runs the quiz on the page's canvas, speaker, print and downloads, and
// leaves its last screen there. Nothing ends the page: a run ends with a line under the screen.
#include <iostream>

#include "app/run_quiz.h"
#include "app/system_clock.h"
#include "host/web/web_drive.h"
#include "host/web/web_host.h"
#include "host/web/web_printer.h"
#include "host/web/web_speaker.h"

int main() {
  using namespace quorvel;
  const app::SystemClock clock;
  host::web::WebHost page(clock);
  host::web::WebSpeaker speaker(clock);
  host::web::WebPrinter printer;
  host::web::WebDrive drive;
  // A browser always has a pointer. A break key before the traps are on ends the quiz, and the
  // page stays.
  const app::RunEnd end =
      app::runQuiz(quiz::HostParts{page, page, clock, speaker, printer, drive, true});
  if (end.failure) {
    std::cerr << "quorvel: " << *end.failure << '\n';
  }
  page.finish(end.lastFrame, end.failure.has_value());
  return 0;
}
