// A long headless run of the real quiz: the step machine must keep its stack flat, the heap must
// not grow, and the score must stop at the largest 16-bit number instead of wrapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "heap_gauge.h"
#include "host/drive/folder_drive.h"
#include "host/headless/headless_host.h"
#include "host/headless/recording_speaker.h"
#include "host/printer/path_printer.h"
#include "print/printing.h"
#include "quiz/machine.h"
#include "soak_host.h"
#include "soak_player.h"
#include "support/temporary_folder.h"

namespace quorvel::soak {
namespace {

constexpr std::int16_t kCountCeiling = std::numeric_limits<std::int16_t>::max();
// Far more than any difference of a string's capacity; a leak of a few bytes per action is more.
constexpr std::size_t kHeapGrowthAllowed = 256 * 1024;

double kibibytes(std::size_t bytes) {
  return static_cast<double>(bytes) / 1024.0;
}

void printFigures(const SoakFigures& figures, const StackGauge& stack, std::size_t heapAtEnd) {
  std::printf(
      "soak: %ld actions: %ld right and %ld wrong answers, %ld jumps, %ld sound switches,\n"
      "      %ld copies, %ld printouts, %ld exports, %ld tones (%.0f s of sound)\n",
      figures.actions, figures.rightAnswers, figures.wrongAnswers, figures.jumps,
      figures.soundSwitches, figures.copies, figures.printouts, figures.exports, figures.tones,
      static_cast<double>(figures.toneSamples) / host::Speaker::kSampleRate);
  std::printf(
      "soak: deepest stack at a wait: %zu bytes in the warm-up, %zu in the main stretch, "
      "%zu at the closing screen\n",
      stack.deepest(Phase::warmUp), stack.deepest(Phase::main), stack.deepest(Phase::closing));
  std::printf(
      "soak: heap in use %.1f KiB after the warm-up, %.1f KiB at the end of the main "
      "stretch, %.1f KiB at the end\n",
      kibibytes(figures.heapAfterWarmUp), kibibytes(figures.heapAtMainEnd), kibibytes(heapAtEnd));
  std::printf(
      "soak: resident %.1f KiB after the warm-up, %.1f KiB at the end of the main "
      "stretch\n",
      kibibytes(figures.residentAfterWarmUp), kibibytes(figures.residentAtMainEnd));
}

// Runs the quiz with the stack measured from here, below the test's own objects.
[[gnu::noinline]] bool runToTheEnd(quiz::Machine& machine, StackGauge& stack) {
  stack.setBase(__builtin_frame_address(0));
  try {
    machine.run();
  } catch (const host::headless::ScriptExhausted&) {
    return false;
  }
  return true;
}

TEST(Soak, KeepsStackAndHeapFlatAndHoldsTheScoreAtItsCeilingOver150000Actions) {
  host::headless::HeadlessHost headless;
  SoakHost host(headless);
  host::headless::RecordingSpeaker speaker(headless.clock());
  testing::TemporaryFolder folder;
  const std::filesystem::path printerFile = folder.path() / "lpt1.prn";
  host::printer::PathPrinter printer(printerFile);
  host::drive::FolderDrive drive(folder.path() / "c");
  quiz::Machine machine(
      quiz::HostParts{host, host, headless.clock(), speaker, printer, drive, true});
  const SoakPlan plan;
  SoakPlayer player(headless, machine.quiz(), speaker, host.stack(), printerFile,
                    drive.hostPath(print::kExportPath), plan);
  host.setPlayer([&player] { player.act(); });

  const bool ended = runToTheEnd(machine, host.stack());
  const SoakFigures& figures = player.figures();
  printFigures(figures, host.stack(), heapInUse());

  ASSERT_EQ(player.fault(), "");
  ASSERT_TRUE(ended) << "the quiz did not end on exit";
  EXPECT_GE(figures.actions, plan.mainActions);
  // Both counts went past the ceiling and stayed there.
  EXPECT_GT(figures.rightAnswers, kCountCeiling);
  EXPECT_GT(figures.wrongAnswers, kCountCeiling);
  EXPECT_EQ(machine.quiz().state.rightCount, kCountCeiling);
  EXPECT_EQ(machine.quiz().state.wrongCount, kCountCeiling);
  EXPECT_GT(figures.copies, 0);
  EXPECT_EQ(figures.printouts + figures.exports, plan.closingRounds);

  EXPECT_GT(host.stack().deepest(Phase::warmUp), 0U);
  EXPECT_LE(host.stack().deepest(Phase::main), host.stack().deepest(Phase::warmUp));
  EXPECT_LE(figures.heapAtMainEnd, figures.heapAfterWarmUp + kHeapGrowthAllowed);
}

}  // namespace
}  // namespace quorvel::soak
