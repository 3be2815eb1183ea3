// A jump to question 87: the number typed at the prompt, the bank read again from its start with
// the answer area blanked for every record on the way, and question 87 drawn.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bank/question_bank.h"
#include "host/drive/folder_drive.h"
#include "host/headless/headless_host.h"
#include "host/headless/memory_printer.h"
#include "host/headless/recording_speaker.h"
#include "quiz/machine.h"
#include "quiz/steps.h"

namespace {

using namespace quorvel;

constexpr std::int16_t kTarget = 87;

void jumpToQuestion87(benchmark::State& state) {
  host::headless::HeadlessHost host;
  host::headless::RecordingSpeaker speaker(host.clock());
  host::headless::MemoryPrinter printer;
  host::drive::FolderDrive drive(std::filesystem::temp_directory_path() / "quorvel-bench-drive");
  quiz::Machine machine(quiz::HostParts{host, host, host.clock(), speaker, printer, drive, true});
  quiz::Quiz& quiz = machine.quiz();
  // The steps up to the first question, without the waits for a click between them.
  for (const quiz::Step step : {quiz::Step{quiz::startUp}, quiz::Step{quiz::startQuiz},
                                quiz::Step{quiz::nextQuestion}, quiz::Step{quiz::showQuestion}}) {
    step.run(quiz);
  }
  for (auto _ : state) {
    host.type("87").enter();
    const quiz::Step next = quiz::jumpToQuestion(quiz);
    next.run(quiz);
    if (quiz.state.currentRecord.number != kTarget) {
      state.SkipWithError("the jump did not reach question 87");
      break;
    }
  }
}
BENCHMARK(jumpToQuestion87)->Unit(benchmark::kMicrosecond);

// The scan alone: the bank reread from its start up to question 87.
void readBankTo87(benchmark::State& state) {
  bank::QuestionBank bank;
  for (auto _ : state) {
    bank.rewindBank();
    for (int number = 0; number < bank::kPointerGlyphNumbers; ++number) {
      bank.readNextNumber();
    }
    bank::QuestionRecord record;
    do {
      record = bank.readNextRecord();
    } while (record.number != kTarget);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(readBankTo87)->Unit(benchmark::kMicrosecond);

}  // namespace
