// The browser test's native twin: plays a script of clicks and keys on the headless host, as the
// native program would take them, and writes down what came of it for the test to compare with
// the page: every tone, every print job, the export file (on a drive folder of its own), the last
// screen's cells, and the image of the last frame shown, as the text mode draws it.
//
// Usage: quorvel_native_run SCRIPT OUTPUT_FOLDER
// Script lines: "click ROW COLUMN", "type TEXT", "enter", "escape", "backspace", "break"
// (Ctrl+Break).

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "host/drive/folder_drive.h"
#include "host/headless/headless_host.h"
#include "host/headless/memory_printer.h"
#include "host/headless/recording_speaker.h"
#include "host/run_end.h"
#include "host/text/cp437.h"
#include "host/text_mode/renderer.h"
#include "quiz/machine.h"

namespace {

using namespace quorvel;

bool readScript(const std::string& path, host::headless::HeadlessHost& host) {
  std::ifstream script(path);
  if (!script) {
    return false;
  }
  std::string line;
  while (std::getline(script, line)) {
    std::istringstream words(line);
    std::string action;
    words >> action;
    if (action.empty()) {
      continue;
    }
    if (action == "click") {
      int row = 0;
      int column = 0;
      words >> row >> column;
      host.click(row, column);
    } else if (action == "type") {
      std::string text;
      words >> text;
      host.type(text);
    } else if (action == "enter") {
      host.enter();
    } else if (action == "escape") {
      host.escape();
    } else if (action == "backspace") {
      host.backspace();
    } else if (action == "break") {
      host.extendedKey(host::keyboard::scan::kScrollLock,
                       host::keyboard::shift::kCtrl | host::keyboard::shift::kExtended);
    } else {
      std::cerr << "quorvel_native_run: unknown action '" << action << "'\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorvel_native_run SCRIPT OUTPUT_FOLDER\n";
    return 2;
  }
  const std::filesystem::path output(argv[2]);
  host::headless::HeadlessHost host;
  if (!readScript(argv[1], host)) {
    return 2;
  }
  host::headless::RecordingSpeaker speaker(host.clock());
  host::headless::MemoryPrinter printer;
  host::drive::FolderDrive drive(output / "c");
  quiz::Machine machine(quiz::HostParts{host, host, host.clock(), speaker, printer, drive, true});
  try {
    machine.run();
  } catch (const host::headless::ScriptExhausted&) {
    // The page is left waiting too.
  } catch (const host::ProgramInterrupted&) {
  }

  std::ofstream tones(output / "tones.txt");
  for (const host::headless::RecordedTone& tone : speaker.tones()) {
    // Whether the tone was queued while the one before still sounded: it must follow it at once.
    const bool follows = tone.startsAt > tone.queuedAt;
    tones << tone.frequency << ' ' << tone.samples << ' ' << (follows ? 1 : 0) << '\n';
  }
  for (std::size_t index = 0; index < printer.jobs().size(); ++index) {
    std::ofstream(output / ("printed-" + std::to_string(index) + ".txt"), std::ios::binary)
        << host::text::cp437ToUtf8(printer.jobs()[index].bytes);
  }
  std::ofstream cells(output / "cells.bin", std::ios::binary);
  for (const host::Cell& cell : machine.currentFrame().screen.cells) {
    cells.put(static_cast<char>(cell.character))
        .put(static_cast<char>(cell.foreground))
        .put(static_cast<char>(cell.background));
  }
  host::text_mode::Renderer renderer;
  const std::vector<std::uint8_t>& image = renderer.render(host.presented());
  std::ofstream(output / "screen.rgba", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  return 0;
}
