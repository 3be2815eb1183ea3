// The printout of all questions into the memory printer: the closing screen's dialog answered
// with "p", every record of the bank read and printed through the printer channel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "bank/question_bank.h"
#include "console/event_pump.h"
#include "console/text_console.h"
#include "host/drive/folder_drive.h"
#include "host/headless/headless_host.h"
#include "host/headless/memory_printer.h"
#include "print/printing.h"

namespace {

using namespace quorvel;

void printAllQuestions(benchmark::State& state) {
  host::headless::HeadlessHost host;
  console::EventPump pump(host, host, host.clock());
  console::TextConsole console(pump);
  pump.setKeySink(console);
  pump.addLayer(console);
  bank::QuestionBank bank;
  host::drive::FolderDrive drive(std::filesystem::temp_directory_path() / "quorvel-bench-drive");
  std::size_t printed = 0;
  for (auto _ : state) {
    // A printer of its own for every printout, so the jobs kept do not pile up.
    state.PauseTiming();
    std::optional<host::headless::MemoryPrinter> printer(std::in_place);
    print::Printing printing(console, bank, *printer, drive);
    host.type("p").enter();
    std::string command;
    bank::QuestionRecord record;
    state.ResumeTiming();

    printing.printDialog(command, record);

    state.PauseTiming();
    if (printer->jobs().size() != 1 || !printer->jobs().front().finished) {
      state.SkipWithError("the printout did not finish");
      break;
    }
    printed = printer->jobs().front().bytes.size();
    printer.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(printed));
  state.counters["bytes_printed"] = static_cast<double>(printed);
}
BENCHMARK(printAllQuestions)->Unit(benchmark::kMicrosecond);

}  // namespace
