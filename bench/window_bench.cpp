// The game's window on an X server of its own (Xvfb, no window manager), against a minimal SDL2
// program: the time from launch to the first frame on screen, the CPU used over 10 s of waiting on
// the question screen (the minimal program: on its only screen), the wake-ups meanwhile, and the
// peak memory. It prints what it measured; docs/performance.md holds the goals.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "process_figures.h"
#include "support/temporary_folder.h"

namespace {

using namespace quorvel::bench;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kProgram = QUORVEL_PROGRAM;
constexpr const char* kMinimal = QUORVEL_MINIMAL_WINDOW;
// An even count has no single middle value: the median printed is element 10 / 2 = 5 of the sorted
// times, the sixth shortest.
constexpr int kLaunches = 10;
constexpr auto kIdleStretch = 10s;
// The same limit serves each wait for a window and the wait for the question screen.
constexpr auto kPatience = 10s;
// The "next" button of the introduction, row 22, column 7, at scale 2.
constexpr int kNextX = (7 - 1) * 18 + 9;
// The added half cell puts the click in the middle of the character: x is 6 * 18 + 9 = 117 and y
// is 21 * 32 + 16 = 688, counted from the window's top left corner.
constexpr int kNextY = (22 - 1) * 32 + 16;

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;  // a window that is gone or not yet viewable: tried again
}

// Xvfb on a display it picks itself.
class VirtualScreen {
 public:
  VirtualScreen() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      throw std::runtime_error("pipe");
    }
    pid_ = fork();
    if (pid_ == 0) {
      // The child keeps the pipe's write end open across exec; Xvfb writes the number of the
      // display it took there, followed by a newline.
      const std::string descriptor = std::to_string(pipeEnds[1]);
      close(pipeEnds[0]);
      execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1920x1080x24",
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent has to give up its own write end, or the read below would never see the end of
    // the pipe when Xvfb fails to start, and would wait for ever.
    close(pipeEnds[1]);
    std::string number;
    char character = 0;
    while (read(pipeEnds[0], &character, 1) == 1 && character != '\n') {
      number += character;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
      throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
    // Programs started later inherit this setting, which is how the measured programs and xdotool
    // reach this screen.
    setenv("DISPLAY", name_.c_str(), 1);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
      throw std::runtime_error("cannot reach Xvfb");
    }
    // Xlib's own handler ends the process on an error. A window can go away between its MapNotify
    // and the queries in showsSomething, so errors must come back as failed calls instead.
    XSetErrorHandler(ignoreXErrors);
    // Map, unmap and destroy events of the root's children, the top-level windows, now reach this
    // connection; shownWindow depends on them.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  }
  ~VirtualScreen() {
    // The connection is closed while the server still runs, since Xlib treats a lost server as
    // fatal.
    XCloseDisplay(display_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

  // The first top-level window mapped from now on that shows something, or nothing within the
  // patience. SDL may map a window of its own for a moment before the real one.
  std::optional<Window> shownWindow(Clock::time_point deadline) {
    std::vector<Window> mapped;
    while (Clock::now() < deadline) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify) {
          mapped.push_back(event.xmap.window);
        } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
          std::erase(mapped,
                     event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window);
        }
      }
      // Mapping comes before drawing, so each mapped window is looked at again on every pass until
      // one has a lit pixel.
      for (const Window window : mapped) {
        if (showsSomething(window)) {
          return window;
        }
      }
      // This pause also limits how finely the first frame can be timed.
      std::this_thread::sleep_for(200us);
    }
    return std::nullopt;
  }

  // Whether the middle pixel of the window is lit: the first frame is on screen.
  bool showsSomething(Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0 || attributes.width == 0) {
      return false;
    }
    XImage* image = XGetImage(display_, window, attributes.width / 2, attributes.height / 2, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
      return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Black is 0 on this 24-bit screen, so a window whose middle is still black counts as not yet
    // drawn.
    return pixel != 0;
  }

  // Throws away events left from an earlier launch, so that shownWindow starts with windows mapped
  // afterwards.
  void drain() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

pid_t launch(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& setting : environment) {
      // putenv keeps the pointer rather than a copy; the strings live in the child's memory until
      // execv replaces it.
      putenv(const_cast<char*>(setting.c_str()));
    }
    std::vector<char*> arguments;
    for (const std::string& argument : command) {
      arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    std::freopen("/dev/null", "r", stdin);
    // The program's own output is kept out of the printed results; its error output still shows.
    std::freopen("/dev/null", "w", stdout);
    // execv searches no PATH, so the first element of the command has to be a path to the program.
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  return pid;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  // Waiting for the end keeps one launch from overlapping the next.
  waitpid(pid, nullptr, 0);
}

struct Subject {
  const char* name;
  std::vector<std::string> command;
  bool isGame;
};

class Bench {
 public:
  Bench() : frameFile_((folder_.path() / "frame.txt").string()) {}

  void run(const Subject& subject) {
    std::vector<double> firstFrames;
    for (int launchNumber = 0; launchNumber < kLaunches; ++launchNumber) {
      screen_.drain();
      // The clock starts before the fork, so process creation and loading count, while stopping
      // the program does not.
      const Clock::time_point started = Clock::now();
      const pid_t pid = launch(subject.command, environment());
      const std::optional<Window> window = screen_.shownWindow(started + kPatience);
      const Clock::duration taken = Clock::now() - started;
      // Stopped before the check, so that a launch without a window leaves no process behind when
      // this throws.
      stop(pid);
      if (!window) {
        throw std::runtime_error(std::string(subject.name) + " showed no window");
      }
      firstFrames.push_back(milliseconds(taken));
    }
    std::sort(firstFrames.begin(), firstFrames.end());
    std::printf("%s: first frame on screen, median %.1f ms, longest %.1f ms (%d launches)\n",
                subject.name, firstFrames[firstFrames.size() / 2], firstFrames.back(), kLaunches);

    screen_.drain();
    const pid_t pid = launch(subject.command, environment());
    const std::optional<Window> window = screen_.shownWindow(Clock::now() + kPatience);
    if (!window) {
      stop(pid);
      throw std::runtime_error(std::string(subject.name) + " showed no window");
    }
    if (subject.isGame) {
      toQuestionScreen(*window);
    }
    std::this_thread::sleep_for(1s);  // whatever start-up left to do is over
    // Both counters run from the program's start, so start-up is taken out by subtracting the
    // values read here.
    const std::chrono::nanoseconds cpuBefore = scheduledTime(pid);
    const std::size_t wakeUpsBefore = contextSwitches(pid);
    std::this_thread::sleep_for(kIdleStretch);
    const std::chrono::nanoseconds cpu = scheduledTime(pid) - cpuBefore;
    const std::size_t wakeUps = contextSwitches(pid) - wakeUpsBefore;
    // 1e10 is the 10 s stretch in nanoseconds: 5,000,000 ns of CPU would print as 0.0500 %.
    std::printf("%s: idle %s for 10 s: %lld ns of CPU (%.4f %%), %zu wake-ups\n", subject.name,
                subject.isGame ? "on the question screen" : "on its only screen",
                static_cast<long long>(cpu.count()),
                100.0 * static_cast<double>(cpu.count()) / 1e10, wakeUps);
    // Read before stop, as the process's status goes away with it; the peak includes start-up.
    std::printf("%s: peak resident memory (VmHWM) %.1f MiB\n", subject.name,
                static_cast<double>(statusBytes(pid, "VmHWM")) / (1024.0 * 1024.0));
    stop(pid);
  }

 private:
  std::vector<std::string> environment() const {
    return {"QUORVEL_WINDOW_FRAME_FILE=" + frameFile_};
  }

  void toQuestionScreen(Window window) {
    const std::string click = "xdotool mousemove --window " + std::to_string(window) + " " +
                              std::to_string(kNextX) + " " + std::to_string(kNextY) +
                              " sleep 0.2 click 1";
    if (std::system(click.c_str()) != 0) {
      throw std::runtime_error("xdotool failed");
    }
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      // The file is read afresh on each pass; one that is missing or lacks the expected row just
      // leads to another try.
      std::ifstream frame(frameFile_);
      std::string text((std::istreambuf_iterator<char>(frame)), {});
      // Row 1 of the question screen starts " 1.", black on light grey.
      const std::size_t rows = text.find('\n', text.find("glyph"));
      if (rows != std::string::npos && text.compare(rows + 1, 12, "200731072E07") == 0) {
        return;
      }
      std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("the question screen did not come");
  }

  static std::size_t contextSwitches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::size_t total = 0;
    for (std::string line; std::getline(status, line);) {
      // The second name does not begin with the first, so each line is added once; a process that
      // is gone gives 0.
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:")) {
        total += std::stoul(line.substr(line.find(':') + 1));
      }
    }
    return total;
  }

  // Members are built in this order: frameFile_ takes its path from folder_, which must therefore
  // come first.
  quorvel::testing::TemporaryFolder folder_;
  std::string frameFile_;
  VirtualScreen screen_;
};

}  // namespace

int main() {
  // With full buffering, a forked child would inherit unprinted results, and its freopen of stdout
  // would write them a second time.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Bench bench;
  bench.run(
      {"quorvel --display window", {kProgram, "--display", "window", "--sound", "none"}, true});
  bench.run({"minimal SDL2 window", {kMinimal}, false});
  bench.run({"minimal SDL2 window, no OpenGL", {kMinimal, "--no-gl"}, false});
  return 0;
}
