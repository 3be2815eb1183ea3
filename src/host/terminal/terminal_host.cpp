#include "host/terminal/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include "host/keyboard/pc_keys.h"
#include "host/kit/wait_time.h"
#include "host/run_end.h"
#include "host/terminal/emergency_reset.h"
#include "host/terminal/mouse_support.h"
#include "host/terminal/terminal_writer.h"
#include "host/terminal/text_output.h"

namespace quorvel::host::terminal {

using keyboard::kBreakKey;
using posix::WriteEnd;

namespace {

constexpr std::string_view kNoTerminal = "there is no terminal to read the player's input from";
// How long a terminal that takes no output may keep the program from ending.
constexpr std::chrono::milliseconds kLettingGoPatience{1'000};

// The terminal is gone: as good as a hangup.
[[noreturn]] void terminalGone() {
  throw ProgramInterrupted(signalExitStatus(SIGHUP));
}

}  // namespace

TerminalHost::TerminalHost(const Clock& clock, const EnvironmentLookup& environment,
                           bool windowPossible)
    : clock_(clock), noMouseReason_(whyNoMouse(windowPossible)), mousePresent_(!noMouseReason_) {
  if (mousePresent_) {
    log_ = std::make_unique<StderrLog>(logFilePath(environment));
  }
}

TerminalHost::~TerminalHost() {
  releaseScreen();
}

bool TerminalHost::ensureScreen() {
  if (screenTaken_) {
    return true;
  }
  if (finished_ || screenUnavailable_) {
    return false;
  }
  // The handlers come first, so that a signal while the screen is taken already reaches the pipe;
  // until the screen is up, SIGTERM and SIGHUP end the program at once.
  signals_ = std::make_unique<SignalPipe>();
  const SignalsEndAtOnce whileTheLibraryWrites;
  if (!screen_.start()) {
    signals_.reset();
    screenUnavailable_ = true;
    return false;
  }
  screenTaken_ = true;
  decoder_ = InputDecoder(screen_.decoderSettings());
  armEmergencyReset(STDOUT_FILENO, screen_.originalSettings(), screen_.originalDescriptorFlags(),
                    screen_.resetBytes(), log_ ? log_->originalDescriptor() : -1);
  return true;
}

void TerminalHost::releaseScreen(std::string_view finalText) {
  if (!screenTaken_) {
    return;
  }
  if (waitForTerminal(STDOUT_FILENO, -1, kLettingGoPatience) != WriteEnd::done) {
    // Given back without waiting on it; what is still written then goes nowhere.
    resetTerminalNow();
    if (const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC); nowhere >= 0) {
      dup2(nowhere, STDOUT_FILENO);
      close(nowhere);
    }
  }
  {
    // Armed and caught until the last write: a signal in the middle of one still ends the program
    // with the terminal's descriptor as it was found, not non-blocking.
    const SignalsEndAtOnce whileTheLibraryWrites;
    screen_.stop();
    if (!finalText.empty()) {
      writeToTerminal(STDOUT_FILENO, finalText);
    }
  }
  disarmEmergencyReset();
  signals_.reset();
  screenTaken_ = false;
}

bool TerminalHost::held() const {
  return screenTaken_ && screen_.tooSmall();
}

void TerminalHost::present(const Frame& frame) {
  lastFrame_ = frame;
  if (!ensureScreen()) {
    return;
  }
  for (;;) {
    const WriteEnd ready = waitForTerminal(STDOUT_FILENO, signals_->readDescriptor());
    if (ready == WriteEnd::done) {
      break;
    }
    if (ready != WriteEnd::woken) {
      terminalGone();
    }
    endIfRequested();
  }
  const SignalsEndAtOnce whileTheLibraryWrites;
  screen_.show(frame);
}

int TerminalHost::wakeDescriptor() const {
  return signals_ ? signals_->readDescriptor() : -1;
}

void TerminalHost::endIfRequested() {
  if (!signals_) {
    return;
  }
  for (const int signalNumber : signals_->take()) {
    if (endsTheProgram(signalNumber)) {
      throw ProgramInterrupted(signalExitStatus(signalNumber));
    }
    arrivedSignals_.push_back(signalNumber);
  }
}

void TerminalHost::waitForEvents(std::optional<Clock::time_point> deadline,
                                 std::vector<InputEvent>& events) {
  if (!ensureScreen()) {
    if (!deadline) {
      throw std::runtime_error(std::string(kNoTerminal));
    }
    std::this_thread::sleep_for(std::max(*deadline - clock_.now(), Clock::duration::zero()));
    return;
  }
  const std::size_t before = events.size();
  for (;;) {
    if (decoder_.incomplete() && clock_.now() >= lastInputAt_ + kEscapeDelay) {
      decoder_.timeOut(decoded_);
      route(decoded_, events);
    }
    if (!held() && !heldBack_.empty()) {
      events.insert(events.end(), heldBack_.begin(), heldBack_.end());
      heldBack_.clear();
    }
    if (events.size() > before) {
      return;
    }
    // While the window is too small the game is held: even a wait with a deadline goes on.
    const Clock::time_point now = clock_.now();
    std::optional<Clock::time_point> wakeAt = held() ? std::nullopt : deadline;
    // Once the deadline has come, what the terminal already has is still read.
    const bool lastLook = wakeAt && now >= *wakeAt;
    if (decoder_.incomplete()) {
      const Clock::time_point escapeEnds = lastInputAt_ + kEscapeDelay;
      wakeAt = wakeAt ? std::min(*wakeAt, escapeEnds) : escapeEnds;
    }
    int timeout = -1;
    if (lastLook || !arrivedSignals_.empty()) {
      timeout = 0;
    } else if (wakeAt) {
      timeout = kit::waitMilliseconds(*wakeAt - now);
    }
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_->readDescriptor(), POLLIN, 0}};
    if (poll(watched, 2, timeout) < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    // Input first: a click made before the window was enlarged came before the resize.
    if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      readInput();
      route(decoded_, events);
    }
    if ((watched[1].revents & POLLIN) != 0 || !arrivedSignals_.empty()) {
      takeSignals(events);
    }
    if (lastLook) {
      return;
    }
  }
}

void TerminalHost::readInput() {
  char bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)), decoded_);
    lastInputAt_ = clock_.now();
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
    return;
  }
  terminalGone();
}

void TerminalHost::route(const std::vector<TerminalInput>& decoded,
                         std::vector<InputEvent>& events) {
  for (const TerminalInput& input : decoded) {
    if (const auto* key = std::get_if<KeyEvent>(&input)) {
      // Ctrl+Break always goes through, so the player can end a held game.
      (held() && *key != kBreakKey ? heldBack_ : events).push_back(*key);
    } else if (const auto* mouse = std::get_if<MouseEvent>(&input)) {
      if (const std::optional<MouseEvent> passed = mouseGate_.pass(*mouse, held())) {
        (held() ? heldBack_ : events).push_back(*passed);
      }
    } else {
      suspend();
    }
  }
  decoded_.clear();
}

void TerminalHost::takeSignals(std::vector<InputEvent>& events) {
  std::vector<int> arrived;
  arrived.swap(arrivedSignals_);
  const std::vector<int> more = signals_->take();
  arrived.insert(arrived.end(), more.begin(), more.end());
  const SignalsEndAtOnce whileTheLibraryWrites;
  for (const int signalNumber : arrived) {
    switch (signalNumber) {
      case SIGINT:
      case SIGQUIT:
        events.push_back(kBreakKey);
        break;
      case SIGTSTP:
        suspend();
        break;
      case SIGCONT:
        if (continueExpected_) {
          continueExpected_ = false;
        } else {
          screen_.reclaim();
          screen_.show(lastFrame_);
        }
        break;
      case SIGWINCH:
        screen_.followResize();
        screen_.show(lastFrame_);
        break;
      default:
        if (endsTheProgram(signalNumber)) {
          throw ProgramInterrupted(signalExitStatus(signalNumber));
        }
        break;
    }
  }
}

void TerminalHost::suspend() {
  // With nothing to continue the process, giving the terminal back would only let the rest of
  // the input meet the shell's settings: a pasted Ctrl+S would stop output for good.
  if (!SignalPipe::jobControl()) {
    return;
  }
  const SignalsEndAtOnce whileTheLibraryWrites;
  screen_.pause();
  continueExpected_ = true;
  {
    const TerminalGivenBack toTheShell;
    signals_->stopProcess();
  }
  screen_.resume();
  screen_.show(lastFrame_);
}

void TerminalHost::finish(const Frame& finalFrame) {
  if (finished_) {
    return;
  }
  finished_ = true;
  if (screenTaken_) {
    // Without an alternate screen the frame is still on display, and the cursor below it; in a
    // window too small for it, its rows would only break apart.
    releaseScreen(screen_.hadAlternateScreen() && !screen_.tooSmall()
                      ? screen_.finalFrameText(finalFrame)
                      : std::string{});
  } else {
    writeToTerminal(STDOUT_FILENO, plainTextRows(finalFrame, localeIsUtf8()));
  }
  log_.reset();
}

void TerminalHost::abandon() {
  finished_ = true;
  releaseScreen();
  log_.reset();
}

}  // namespace quorvel::host::terminal
