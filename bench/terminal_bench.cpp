// The real program on a terminal of its own: the time from launch to the first frame, the bytes
// sent per answer and per question change against the cells that changed, the time from a click
// to the frame with its verdict, the CPU used while it waits, and its peak memory. It prints what
// it measured; the goals are held against the figures in docs/performance.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "headless_twin.h"
#include "output_breakdown.h"
#include "process_figures.h"
#include "pty_session.h"
#include "support/temporary_folder.h"

namespace {

using namespace quorvel::bench;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kProgram = QUORVEL_PROGRAM;
constexpr int kLaunches = 20;
constexpr int kQuestions = 10;
constexpr auto kIdleStretch = 10s;
// ncurses writes a frame in a few writes straight after one another; a gap this long ends it.
constexpr auto kFrameGap = 5ms;
constexpr auto kSettled = 300ms;
// Long enough for any answer effect to be over with the sound on.
constexpr auto kEffectOver = 2500ms;
constexpr auto kPatience = 10s;

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The text a terminal shows from these bytes, without the escape sequences between.
std::string shownText(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\x1B') {
      text += bytes[at];
      continue;
    }
    if (at + 1 < bytes.size() && bytes[at + 1] == '[') {
      at += 2;
      while (at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7E)) {
        ++at;
      }
    } else {
      ++at;
    }
  }
  return text;
}

// The letters appear in this order, whatever cursor moves stand between them.
bool showsInOrder(std::string_view text, std::string_view letters) {
  std::size_t found = 0;
  for (const char character : text) {
    if (found < letters.size() && character == letters[found]) {
      ++found;
    }
  }
  return found == letters.size();
}

class Bench {
 public:
  Bench() : twin_(playOnHeadlessTwin(clickKinds())) {}

  void launchToFirstFrame(const std::string& sound, const std::vector<std::string>& extra,
                          const char* label) {
    std::vector<double> times;
    std::size_t frameBytes = 0;
    for (int launch = 0; launch < kLaunches; ++launch) {
      PtySession session(arguments(sound), environment(extra));
      const std::vector<Output> frame = session.readBurst(100ms, kPatience);
      if (frame.empty()) {
        std::printf("launch to first frame (%s): no frame\n", label);
        return;
      }
      times.push_back(milliseconds(frame.back().at - session.startedAt()));
      frameBytes = byteCount(frame);
      session.send(clickReport(twin_.back().row, twin_.back().column));
      session.readUntilQuiet(kSettled, kPatience);
      session.waitForExit();
    }
    std::printf(
        "launch to first frame (%s): median %.1f ms, longest %.1f ms over %d launches; "
        "the frame is %zu bytes\n",
        label, median(times), *std::max_element(times.begin(), times.end()), kLaunches, frameBytes);
  }

  void bytesPerChange() {
    PtySession session(arguments("wav:" + (folder_.path() / "effects.wav").string()),
                       environment({}));
    session.readBurst(100ms, kPatience);
    Tally answers;
    Tally questionChanges;
    for (std::size_t at = 0; at < twin_.size(); ++at) {
      const TwinClick& click = twin_[at];
      if (click.kind == ClickKind::exit) {
        break;
      }
      session.send(clickReport(click.row, click.column));
      const std::string output = joined(session.readUntilQuiet(kSettled, kPatience));
      const std::size_t sent = output.size();
      if (at == 0) {
        std::printf("introduction to question 1: %zu bytes for %zu changed cells of %zu bytes\n",
                    sent, click.changedCells, click.ownBytes);
        continue;
      }
      (click.kind == ClickKind::next ? questionChanges : answers).add(output, click);
    }
    answers.print("per answer");
    questionChanges.print("per question change");
  }

  void clickToVerdict() {
    PtySession session(arguments("none"), environment({}));
    session.readBurst(100ms, kPatience);
    std::vector<double> firstBytes;
    std::vector<double> wholeFrames;
    for (const TwinClick& click : twin_) {
      if (click.kind == ClickKind::exit) {
        break;
      }
      const bool answer = click.kind != ClickKind::next;
      const Clock::time_point sentAt = Clock::now();
      session.send(clickReport(click.row, click.column));
      if (!answer) {
        session.readUntilQuiet(kSettled, kPatience);
        continue;
      }
      const std::vector<Output> frame = session.readBurst(kFrameGap, kPatience);
      const std::string_view verdict = click.kind == ClickKind::rightAnswer ? "CORRECT" : "WRONG";
      if (frame.empty() || !showsInOrder(shownText(joined(frame)), verdict)) {
        std::printf("click to verdict: the first frame after a click did not show %s\n",
                    verdict.data());
        return;
      }
      firstBytes.push_back(milliseconds(frame.front().at - sentAt));
      wholeFrames.push_back(milliseconds(frame.back().at - sentAt));
      session.readUntilQuiet(kEffectOver, kPatience);
    }
    std::printf(
        "click to verdict (--sound none): first byte median %.2f ms, whole frame median "
        "%.2f ms, longest %.2f ms over %zu answers\n",
        median(firstBytes), median(wholeFrames),
        *std::max_element(wholeFrames.begin(), wholeFrames.end()), wholeFrames.size());
  }

  void idleCpu() {
    PtySession session(arguments("none"), environment({}));
    session.readBurst(100ms, kPatience);
    session.send(clickReport(twin_.front().row, twin_.front().column));
    session.readUntilQuiet(kSettled, kPatience);
    const std::chrono::nanoseconds scheduledBefore = scheduledTime(session.pid());
    const long ticksBefore = cpuTicks(session.pid());
    const Clock::time_point from = Clock::now();
    const std::size_t sent = byteCount(session.readUntilQuiet(kIdleStretch, kIdleStretch));
    const double wall = milliseconds(Clock::now() - from);
    const double scheduled = milliseconds(scheduledTime(session.pid()) - scheduledBefore);
    const double ticks = 1000.0 * static_cast<double>(cpuTicks(session.pid()) - ticksBefore) /
                         static_cast<double>(ticksPerSecond());
    std::printf(
        "idle on the question screen for %.1f s: %.3f ms of CPU (%.4f %% of one core) by "
        "the scheduler's count, %.0f ms by utime+stime; %zu bytes written; %.1f ms of CPU "
        "from launch to there\n",
        wall / 1000, scheduled, 100 * scheduled / wall, ticks, sent,
        static_cast<double>(scheduledBefore.count()) / 1e6);
  }

  void peakMemory(const std::string& sound, const std::vector<std::string>& extra,
                  const char* label) {
    PtySession session(arguments(sound), environment(extra));
    session.readBurst(100ms, kPatience);
    for (const TwinClick& click : twin_) {
      if (click.kind == ClickKind::exit) {
        break;
      }
      session.send(clickReport(click.row, click.column));
      session.readUntilQuiet(click.kind == ClickKind::next ? kSettled : kEffectOver, kPatience);
    }
    std::printf("peak resident memory (%s): VmHWM %.1f MiB after %d questions\n", label,
                static_cast<double>(statusBytes(session.pid(), "VmHWM")) / (1024 * 1024),
                kQuestions);
  }

  std::string sdlOutput() const { return (folder_.path() / "sdl-output.raw").string(); }

 private:
  struct Tally {
    std::size_t clicks = 0;
    std::size_t sent = 0;
    std::size_t cells = 0;
    std::size_t ownBytes = 0;
    std::size_t stretches = 0;
    std::size_t colourChanges = 0;
    OutputBreakdown kinds;
    double worst = 0;

    void add(const std::string& output, const TwinClick& click) {
      ++clicks;
      sent += output.size();
      kinds += breakDown(output);
      cells += click.changedCells;
      stretches += click.stretches;
      colourChanges += click.colourChanges;
      ownBytes += click.ownBytes;
      worst =
          std::max(worst, static_cast<double>(output.size()) / static_cast<double>(click.ownBytes));
    }
    void print(const char* what) const {
      std::printf(
          "%s: %zu bytes sent on average for %zu changed cells of %zu bytes, %.2fx "
          "(worst %.2fx) over %zu clicks\n",
          what, sent / clicks, cells / clicks, ownBytes / clicks,
          static_cast<double>(sent) / static_cast<double>(ownBytes), worst, clicks);
      std::printf(
          "  the cells lie in %.1f stretches and change colour %.1f times on average; "
          "the bytes went on text %zu, colour %zu, cursor moves %zu, erasing %zu, "
          "other %zu\n",
          static_cast<double>(stretches) / static_cast<double>(clicks),
          static_cast<double>(colourChanges) / static_cast<double>(clicks), kinds.text / clicks,
          kinds.colour / clicks, kinds.cursor / clicks, kinds.erase / clicks, kinds.other / clicks);
    }
  };

  static std::vector<ClickKind> clickKinds() {
    std::vector<ClickKind> kinds{ClickKind::next};
    for (int question = 0; question < kQuestions; ++question) {
      kinds.push_back(question % 2 == 0 ? ClickKind::rightAnswer : ClickKind::wrongAnswer);
      kinds.push_back(ClickKind::next);
    }
    kinds.push_back(ClickKind::exit);
    return kinds;
  }

  std::vector<std::string> arguments(const std::string& sound) const {
    return {kProgram,
            "--sound",
            sound,
            "--drive-c",
            (folder_.path() / "c").string(),
            "--printer",
            (folder_.path() / "lpt1.prn").string()};
  }

  std::vector<std::string> environment(std::vector<std::string> extra) const {
    extra.push_back("TERM=xterm-256color");
    extra.push_back("LC_ALL=C.UTF-8");
    extra.push_back("XDG_STATE_HOME=" + (folder_.path() / "state").string());
    extra.push_back("XDG_DATA_HOME=" + (folder_.path() / "data").string());
    return extra;
  }

  quorvel::testing::TemporaryFolder folder_;
  std::vector<TwinClick> twin_;
};

}  // namespace

// With no arguments every figure is measured; otherwise those named: launch, bytes, verdict, idle,
// memory.
int main(int argc, char** argv) {
  const std::vector<std::string_view> named(argv + 1, argv + argc);
  const auto wanted = [&named](std::string_view figure) {
    return named.empty() || std::find(named.begin(), named.end(), figure) != named.end();
  };
  Bench bench;
  const std::vector<std::string> sdlDisk{"SDL_AUDIODRIVER=disk",
                                         "SDL_DISKAUDIOFILE=" + bench.sdlOutput()};
  if (wanted("launch")) {
    bench.launchToFirstFrame("none", {}, "--sound none");
    bench.launchToFirstFrame("auto", sdlDisk, "SDL audio on its disk driver");
  }
  if (wanted("bytes")) {
    bench.bytesPerChange();
  }
  if (wanted("verdict")) {
    bench.clickToVerdict();
  }
  if (wanted("idle")) {
    bench.idleCpu();
  }
  if (wanted("memory")) {
    bench.peakMemory("none", {}, "--sound none");
    bench.peakMemory("auto", sdlDisk, "SDL audio on its disk driver");
    std::printf("SDL wrote %ju bytes of sound to its disk driver's file\n",
                static_cast<std::uintmax_t>(
                    fs::exists(bench.sdlOutput()) ? fs::file_size(bench.sdlOutput()) : 0));
  }
  return 0;
}
