// The real program on a terminal of its own, each figure beside the floor's from the same run: a
// minimal ncursesw program (quorvel_floor) that shows the same frames. It measures the time from
// launch to the first frame, the CPU time of --help, the peak memory, the bytes sent for each
// click (press, and the release 100 ms later, as a person clicks) against the floor's and against
// the changed cells' own bytes, the time from a click to its verdict, and the CPU used while the
// program waits. The goals are held against these figures in docs/performance.md.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "floor_frames.h"
#include "headless_twin.h"
#include "output_breakdown.h"
#include "process_figures.h"
#include "pty_session.h"
#include "support/temporary_folder.h"

namespace {

using namespace quorvel::bench;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Paths set by the build. They are run with execv, which does not search PATH.
constexpr const char* kProgram = QUORVEL_PROGRAM;
constexpr const char* kFloor = QUORVEL_FLOOR;
// The labels printed with the medians spell out this count and the next one, so they must change
// together.
constexpr int kLaunches = 20;
constexpr int kHelpRuns = 30;
// Right and wrong answers alternate, so ten questions give five of each.
constexpr int kQuestions = 10;
constexpr auto kIdleStretch = 10s;
// A person lets the button go about this long after pressing it.
constexpr auto kReleaseAfter = 100ms;
// A frame is written in one write, or a few straight after one another; a gap this long ends it.
constexpr auto kFrameGap = 5ms;
// Silence this long is taken to mean that the output of an event without a lasting effect is
// complete.
constexpr auto kSettled = 300ms;
// Long enough for any answer effect to be over with the sound on.
constexpr auto kEffectOver = 2500ms;
// The longest wait for output, so that a program which stays silent or never falls quiet cannot
// hold up a read.
constexpr auto kPatience = 10s;

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes a copy because it sorts. With an even count it gives the upper of the two middle values:
// of 20, the eleventh.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// 0 stands for a floor that could not be measured, instead of a division by zero.
double ratio(double quorvel, double floor) {
  return floor > 0 ? quorvel / floor : 0;
}

void printRow(const char* figure, double quorvel, double floor, const char* unit) {
  std::printf("| %s | %.2f %s | %.2f %s | %.2fx |\n", figure, quorvel, unit, floor, unit,
              ratio(quorvel, floor));
}

// The text a terminal shows from these bytes, without the escape sequences between.
std::string shownText(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\x1B') {
      text += bytes[at];
      continue;
    }
    // Skips the parameters up to the final byte, 0x40 to 0x7E, which the loop's own step then
    // passes over: ESC [ 1 ; 3 1 m O K leaves "OK".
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
  // Letters are matched greedily and others in between are skipped, so "WxRONG" still shows
  // "WRONG".
  std::size_t found = 0;
  for (const char character : text) {
    if (found < letters.size() && character == letters[found]) {
      ++found;
    }
  }
  return found == letters.size();
}

// The CPU time of a whole run of a program with these arguments, output thrown away.
double cpuMilliseconds(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Not freopen: that would flush this process's own buffered output a second time.
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    execv(argv[0], argv.data());
    // Only reached when execv fails; it must not run the parent's exit handlers or flush its
    // buffers from the child.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where RUSAGE_CHILDREN would add up the earlier runs
  // too.
  wait4(child, &status, 0, &usage);
  const auto toMs = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
  };
  return toMs(usage.ru_utime) + toMs(usage.ru_stime);
}

// The instructions a run executes, as valgrind's callgrind counts them; 0 without valgrind.
double instructions(const std::string& command) {
  // The order of the redirections matters: stderr, where callgrind reports, goes to the pipe
  // first, and only then is the program's own stdout dropped. sed keeps just the count.
  FILE* pipe = popen(("valgrind --tool=callgrind --callgrind-out-file=/dev/null " + command +
                      " 2>&1 >/dev/null | sed -n 's/.*Collected : //p'")
                         .c_str(),
                     "r");
  double count = 0;
  if (pipe != nullptr) {
    // Without valgrind no line matches and nothing can be read; the 0 makes help() leave its row
    // out.
    if (std::fscanf(pipe, "%lf", &count) != 1) {
      count = 0;
    }
    pclose(pipe);
  }
  return count;
}

// The bytes each event of the run brought from the terminal, in order.
struct EventBytes {
  // Entry n belongs to event n of the twin's run; the list stops before the exit click.
  std::vector<std::string> output;
};

// Measures the figures, one public method for each group. The constructor plays the clicks on the
// headless twin, which yields both the cells to click in the real program and the frames for the
// floor. The methods then start sessions of their own and print their results, so they can run in
// any order or be left out.
class Bench {
 public:
  Bench() : twin_(playOnHeadlessTwin(clickKinds())) {
    std::vector<char> frames;
    for (const quorvel::host::Frame& frame : twin_.settledFrames) {
      appendFrame(frame, frames);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a floor program opens it.
    std::ofstream(framesFile(), std::ios::binary)
        .write(frames.data(), static_cast<std::streamsize>(frames.size()));
    std::vector<char> first;
    // A file of one frame lets the launch figure draw the same first screen, after which a single
    // key ends the floor.
    appendFrame(twin_.settledFrames.front(), first);
    std::ofstream(firstFrameFile(), std::ios::binary)
        .write(first.data(), static_cast<std::streamsize>(first.size()));
  }

  void launchToFirstFrame() {
    // The flag says how the program is ended: Quorvel by a click on its exit button, the floor by
    // a key.
    const double quorvel = launchMedian(quorvelArguments("none"), true);
    const double floor = launchMedian({kFloor, firstFrameFile()}, false);
    printRow("launch to the end of the first frame (median of 20)", quorvel, floor, "ms");
  }

  void help() {
    std::vector<double> quorvel;
    std::vector<double> floor;
    // The two programs take turns, so a change in the machine's load during the loop falls on
    // both.
    for (int run = 0; run < kHelpRuns; ++run) {
      quorvel.push_back(cpuMilliseconds({kProgram, "--help"}));
      floor.push_back(cpuMilliseconds({kFloor, "--help"}));
    }
    printRow("--help CPU time (median of 30)", median(quorvel), median(floor), "ms");
    const double quorvelInstructions = instructions(std::string(kProgram) + " --help");
    if (quorvelInstructions > 0) {
      // Counted in millions: 2,500,000 instructions print as 2.50 M.
      printRow("--help instructions (callgrind)", quorvelInstructions / 1e6,
               instructions(std::string(kFloor) + " --help") / 1e6, "M");
    }
  }

  void bytesAndMemory() {
    PtySession quorvel(quorvelArguments("wav:" + (folder_.path() / "effects.wav").string()),
                       environment());
    // Must come before play(), or the first frame would be counted as output of the first click.
    const std::size_t quorvelFirst = byteCount(quorvel.readBurst(100ms, kPatience));
    const EventBytes quorvelBytes = play(quorvel);
    // Read while the program is still running: its memory figures are gone from /proc once it has
    // ended.
    const double quorvelMemory = mebibytes(statusBytes(quorvel.pid(), "VmHWM"));

    PtySession floor({kFloor, framesFile()}, environment());
    const std::size_t floorFirst = byteCount(floor.readBurst(100ms, kPatience));
    const EventBytes floorBytes = play(floor);
    const double floorMemory = mebibytes(statusBytes(floor.pid(), "VmHWM"));
    // Its shorter colour codes make this a stricter floor for the same frames and clicks.
    PtySession ansiFloor({kFloor, "--ansi", framesFile()}, environment());
    ansiFloor.readBurst(100ms, kPatience);
    const EventBytes ansiFloorBytes = play(ansiFloor);

    printRow("bytes of the first frame", static_cast<double>(quorvelFirst),
             static_cast<double>(floorFirst), "B");
    // play() stops before the exit click, so whatever is not "next" here is a right or a wrong
    // answer.
    const auto answerClick = [](const TwinEvent& event) { return event.kind != ClickKind::next; };
    tally("whole answer click (press, release 100 ms later)", quorvelBytes, floorBytes, answerClick,
          false);
    tally("whole answer click, the floor in the terminal's 16 colours", quorvelBytes,
          ansiFloorBytes, answerClick, false);
    // The press alone, without what the release brings. The last argument adds a row that sets the
    // bytes sent against the changed cells' own.
    tally(
        "answer press", quorvelBytes, floorBytes,
        [](const TwinEvent& event) { return event.kind != ClickKind::next && event.press; }, true);
    tally(
        "whole question change (\"next\")", quorvelBytes, floorBytes,
        [](const TwinEvent& event) { return event.kind == ClickKind::next; }, true);
    printRow("peak resident memory after the clicks (VmHWM), --sound wav:", quorvelMemory,
             floorMemory, "MiB");
    breakDownBytes(quorvelBytes);
  }

  // Goes through the same clicks as play() but at a slower pace, so that each answer's sound
  // effect can run to its end and its memory counts towards the peak.
  void peakMemory(const std::string& sound, const std::vector<std::string>& extra,
                  const char* label) {
    PtySession session(quorvelArguments(sound), environment(extra));
    session.readBurst(100ms, kPatience);
    for (const TwinEvent& event : twin_.events) {
      if (event.kind == ClickKind::exit) {
        break;
      }
      session.send(event.press ? pressReport(event.row, event.column)
                               : releaseReport(event.row, event.column));
      // After an answer press the release waits for 2.5 s of silence, not for 100 ms, so it does
      // not fall into the effect.
      session.readUntilQuiet(event.press && event.kind != ClickKind::next ? kEffectOver : kSettled,
                             kPatience);
    }
    // The session is still open here, so the process and its peak figure still exist.
    std::printf("peak resident memory (%s): VmHWM %.2f MiB after %d questions\n", label,
                mebibytes(statusBytes(session.pid(), "VmHWM")), kQuestions);
  }

  // Times only the presses on answers. The other events are sent to move the quiz on, and their
  // output is read away so that it cannot be taken for the next answer's frame.
  void clickToVerdict(const std::string& sound, const char* label) {
    PtySession session(quorvelArguments(sound), environment());
    session.readBurst(100ms, kPatience);
    std::vector<double> wholeFrames;
    for (const TwinEvent& event : twin_.events) {
      if (event.kind == ClickKind::exit) {
        break;
      }
      if (!event.press || event.kind == ClickKind::next) {
        session.send(event.press ? pressReport(event.row, event.column)
                                 : releaseReport(event.row, event.column));
        session.readUntilQuiet(kSettled, kPatience);
        continue;
      }
      // Taken before the write, so the time to hand over the report is part of the figure.
      const Clock::time_point sentAt = Clock::now();
      session.send(pressReport(event.row, event.column));
      // The first gap of 5 ms ends the frame, so later steps of an answer effect stay out of it.
      const std::vector<Output> frame = session.readBurst(kFrameGap, kPatience);
      const std::string_view verdict = event.kind == ClickKind::rightAnswer ? "CORRECT" : "WRONG";
      // The moment of the read that completes the verdict on screen.
      std::string shown;
      std::optional<Clock::time_point> verdictAt;
      for (const Output& read : frame) {
        // Gathered and scanned again from the start after each read, because a verdict or an
        // escape sequence can be split between two reads.
        shown += read.bytes;
        if (!verdictAt && showsInOrder(shownText(shown), verdict)) {
          verdictAt = read.at;
        }
      }
      if (!verdictAt) {
        std::printf("click to verdict (%s): the first frame after a click did not show %s\n", label,
                    verdict.data());
        // One miss drops the whole figure, since a median over the remaining answers would hide
        // it.
        return;
      }
      wholeFrames.push_back(milliseconds(*verdictAt - sentAt));
      // Reads the rest of the effect, so the release and the next question start from a quiet
      // terminal.
      session.readUntilQuiet(kEffectOver, kPatience);
    }
    // The longest time is read through an iterator, so at least one answer must have been timed;
    // the click list holds ten.
    std::printf(
        "click to verdict (%s): the verdict on screen after median %.2f ms, longest %.2f ms over "
        "%zu answers\n",
        label, median(wholeFrames), *std::max_element(wholeFrames.begin(), wholeFrames.end()),
        wholeFrames.size());
  }

  void idleCpu() {
    PtySession session(quorvelArguments("none"), environment());
    session.readBurst(100ms, kPatience);
    // The first event is the press on "next" that leaves the introduction, and its release lands
    // on the same cell, so one position serves for both.
    const TwinEvent& next = twin_.events.front();
    session.send(pressReport(next.row, next.column) + releaseReport(next.row, next.column));
    session.readUntilQuiet(kSettled, kPatience);
    // Taken only after the question has settled, so drawing it does not count as idle time.
    const std::chrono::nanoseconds scheduledBefore = scheduledTime(session.pid());
    const Clock::time_point from = Clock::now();
    // With the quiet period equal to the limit, output cannot lengthen the stretch, and silence
    // does not end it before the 10 s are over.
    const std::size_t sent = byteCount(session.readUntilQuiet(kIdleStretch, kIdleStretch));
    const double wall = milliseconds(Clock::now() - from);
    // The difference of two running totals: 2 ms of CPU in 10,000 ms of wall time prints as 0.0200
    // %.
    const double scheduled = milliseconds(scheduledTime(session.pid()) - scheduledBefore);
    std::printf(
        "idle on the question screen for %.1f s: %.3f ms of CPU (%.4f %% of one core); %zu bytes "
        "written\n",
        wall / 1000, scheduled, 100 * scheduled / wall, sent);
  }

  std::string scratch(const char* name) const { return (folder_.path() / name).string(); }

 private:
  // One "next" to leave the introduction, then an answer and a "next" for each question, then the
  // exit: 1 + 2 * 10 + 1 = 22 clicks, so 44 events. tally() and breakDownBytes() rely on the
  // introduction's click being the first two events.
  static std::vector<ClickKind> clickKinds() {
    std::vector<ClickKind> kinds{ClickKind::next};
    for (int question = 0; question < kQuestions; ++question) {
      kinds.push_back(question % 2 == 0 ? ClickKind::rightAnswer : ClickKind::wrongAnswer);
      kinds.push_back(ClickKind::next);
    }
    kinds.push_back(ClickKind::exit);
    return kinds;
  }

  static double mebibytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024 * 1024); }

  std::string framesFile() const { return (folder_.path() / "frames.bin").string(); }
  std::string firstFrameFile() const { return (folder_.path() / "first-frame.bin").string(); }

  // The drive and the printer file lie in the bench's own folder, which keeps the runs away from
  // the user's files.
  std::vector<std::string> quorvelArguments(const std::string& sound) const {
    return {kProgram,
            "--sound",
            sound,
            "--drive-c",
            (folder_.path() / "c").string(),
            "--printer",
            (folder_.path() / "lpt1.prn").string()};
  }

  // The variables are set in this order, so the four added here win over an extra of the same
  // name. The fixed terminal type and locale make the byte counts independent of the shell the
  // bench is started from.
  std::vector<std::string> environment(std::vector<std::string> extra = {}) const {
    extra.push_back("TERM=xterm-256color");
    extra.push_back("LC_ALL=C.UTF-8");
    extra.push_back("XDG_STATE_HOME=" + (folder_.path() / "state").string());
    extra.push_back("XDG_DATA_HOME=" + (folder_.path() / "data").string());
    return extra;
  }

  double launchMedian(const std::vector<std::string>& arguments, bool endsOnExit) {
    std::vector<double> times;
    // The last event is the release of the exit click. Its cell, found at the end of the twin's
    // run, is clicked here on the first screen.
    const TwinEvent& exit = twin_.events.back();
    for (int launch = 0; launch < kLaunches; ++launch) {
      PtySession session(arguments, environment());
      const std::vector<Output> frame = session.readBurst(100ms, kPatience);
      if (frame.empty()) {
        // One launch without output gives 0 for the whole figure, not a median of fewer launches.
        return 0;
      }
      // Counted to the last read of the burst, so the 100 ms of silence that end the burst are not
      // in the figure.
      times.push_back(milliseconds(frame.back().at - session.startedAt()));
      session.send(endsOnExit
                       ? pressReport(exit.row, exit.column) + releaseReport(exit.row, exit.column)
                       : "q");
      // The closing output is read away first, as a program can block on a full terminal buffer
      // before it ends.
      session.readUntilQuiet(kSettled, kPatience);
      // This wait has no limit: the input sent above must be enough to end the program.
      session.waitForExit();
    }
    return median(times);
  }

  // Every event up to the exit, press and release 100 ms apart; what each brought.
  EventBytes play(PtySession& session) const {
    EventBytes bytes;
    for (const TwinEvent& event : twin_.events) {
      if (event.kind == ClickKind::exit) {
        break;
      }
      if (event.press) {
        session.send(pressReport(event.row, event.column));
        // Quiet period and limit are both 100 ms, so the release follows on time even while an
        // effect is still writing. What the effect writes later counts towards the release.
        bytes.output.push_back(joined(session.readUntilQuiet(kReleaseAfter, kReleaseAfter)));
      } else {
        session.send(releaseReport(event.row, event.column));
        bytes.output.push_back(joined(session.readUntilQuiet(kSettled, kPatience)));
      }
    }
    return bytes;
  }

  // The mean bytes of the chosen events of a click kind, Quorvel's beside the floor's. A click
  // counts from its press to its release: events are taken in press-release pairs.
  template <typename Chosen>
  void tally(const char* what, const EventBytes& quorvel, const EventBytes& floor, Chosen chosen,
             bool againstOwnBytes) const {
    double quorvelSent = 0;
    double floorSent = 0;
    double ownBytes = 0;
    double cells = 0;
    int clicks = 0;
    // The outputs and the twin's events share their index, so the same event is compared in both
    // programs.
    for (std::size_t at = 0; at < quorvel.output.size() && at < floor.output.size(); ++at) {
      const TwinEvent& event = twin_.events[at];
      // The first click leaves the introduction: not a question's.
      if (at < 2 || !chosen(event)) {
        continue;
      }
      quorvelSent += static_cast<double>(quorvel.output[at].size());
      floorSent += static_cast<double>(floor.output[at].size());
      ownBytes += static_cast<double>(event.ownBytes);
      cells += static_cast<double>(event.changedCells);
      // Only presses count as clicks, while the bytes of both halves are added: 300 B for a press
      // and 50 B for its release make 350 B for one click.
      clicks += event.press ? 1 : 0;
    }
    // No chosen event means no mean to print, and the divisions below need at least one click.
    if (clicks == 0) {
      return;
    }
    printRow(what, quorvelSent / clicks, floorSent / clicks, "B");
    if (againstOwnBytes) {
      // The ratios divide the totals, since the number of clicks would cancel out.
      std::printf(
          "| %s: bytes per byte of the changed cells (%.0f cells, %.0f B) | %.2fx | %.2fx | |\n",
          what, cells / clicks, ownBytes / clicks, quorvelSent / ownBytes, floorSent / ownBytes);
    }
  }

  void breakDownBytes(const EventBytes& quorvel) const {
    // Two passes over the same events, first for the answer clicks, then for the question changes.
    for (const bool answer : {true, false}) {
      OutputBreakdown kinds;
      std::size_t clicks = 0;
      std::size_t stretches = 0;
      std::size_t colourChanges = 0;
      // Starts at 2 to leave out the press and release of the introduction's click, as tally()
      // does.
      for (std::size_t at = 2; at < quorvel.output.size(); ++at) {
        const TwinEvent& event = twin_.events[at];
        if ((event.kind != ClickKind::next) == answer) {
          kinds += breakDown(quorvel.output[at]);
          clicks += event.press ? 1u : 0u;
          stretches += event.stretches;
          colourChanges += event.colourChanges;
        }
      }
      // Whole-number division drops the remainder: 1255 B over 10 clicks print as 125. Both passes
      // must find at least one click; the list gives ten for each.
      std::printf(
          "Quorvel's bytes per %s: text %zu, colour %zu, cursor moves %zu, erasing %zu, other "
          "%zu; its changed cells lie in %zu stretches and change colour %zu times in reading "
          "order\n",
          answer ? "answer click" : "question change", kinds.text / clicks, kinds.colour / clicks,
          kinds.cursor / clicks, kinds.erase / clicks, kinds.other / clicks, stretches / clicks,
          colourChanges / clicks);
    }
  }

  quorvel::testing::TemporaryFolder folder_;
  TwinRun twin_;
};

}  // namespace

// With no arguments every figure is measured; otherwise those named: launch, help, bytes,
// verdict, idle, memory.
int main(int argc, char** argv) {
  const std::vector<std::string_view> named(argv + 1, argv + argc);
  const auto wanted = [&named](std::string_view figure) {
    // No names select all figures; a name that matches none of them selects nothing and is not
    // reported.
    return named.empty() || std::find(named.begin(), named.end(), figure) != named.end();
  };
  // Built whichever figures are named, so the twin's run and the frame files are ready before the
  // first session starts.
  Bench bench;
  std::printf("| figure | Quorvel | floor | ratio |\n|---|---|---|---|\n");
  if (wanted("launch")) {
    bench.launchToFirstFrame();
  }
  if (wanted("help")) {
    bench.help();
  }
  if (wanted("bytes")) {
    bench.bytesAndMemory();
  }
  if (wanted("verdict")) {
    bench.clickToVerdict("none", "--sound none");
    bench.clickToVerdict("wav:" + bench.scratch("verdict.wav"), "--sound wav:");
  }
  if (wanted("idle")) {
    bench.idleCpu();
  }
  if (wanted("memory")) {
    bench.peakMemory("none", {}, "--sound none");
    const std::string sdlOutput = bench.scratch("sdl-output.raw");
    // SDL's disk driver writes the sound to this file in place of a sound card, so the SDL audio
    // path runs on a machine without one.
    bench.peakMemory("auto", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sdlOutput},
                     "SDL audio on its disk driver");
    // The size is asked for only if the file exists, since file_size throws for a missing one.
    std::printf("SDL wrote %ju bytes of sound to its disk driver's file\n",
                static_cast<std::uintmax_t>(fs::exists(sdlOutput) ? fs::file_size(sdlOutput) : 0));
  }
  return 0;
}
