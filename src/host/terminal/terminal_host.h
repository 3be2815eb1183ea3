#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/display.h"
#include "host/event_source.h"
#include "host/kit/mouse_gate.h"
#include "host/run_end.h"
#include "host/terminal/input_decoder.h"
#include "host/terminal/signal_pipe.h"
#include "host/terminal/stderr_log.h"
#include "host/terminal/terminal_screen.h"

namespace quorvel::host::terminal {

// How long a lone Escape waits for the rest of a key sequence before it counts as the key.
inline constexpr std::chrono::milliseconds kEscapeDelay{100};

// The terminal as the program's screen, keyboard and mouse. It takes the terminal only at the
// first frame, so a run without a mouse never touches it, and always gives it back as it was.
class TerminalHost : public EventSource, public Display, public EndRequests {
 public:
  // Looks at the terminal without writing to it. Where a mouse is present the program will take
  // the screen, and standard error goes to the log from here on. `windowPossible`: a desktop
  // answers, so that a player without a terminal may be told of the window.
  TerminalHost(const Clock& clock, const EnvironmentLookup& environment, bool windowPossible);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  bool mousePresent() const { return mousePresent_; }
  // Why there is no mouse, and what to do, in one line for standard error.
  const std::optional<std::string>& noMouseReason() const { return noMouseReason_; }

  // Throws ProgramInterrupted on the signals that end the program, such as SIGTERM and SIGHUP
  // (and when the terminal is gone); delivers Ctrl+C, Ctrl+\ and SIGINT as Ctrl+Break for the
  // console to judge. While the window is too small the game is held: the wait goes on past its
  // deadline, keys are kept for later, clicks are dropped, and only Ctrl+Break comes through.
  void waitForEvents(std::optional<Clock::time_point> deadline,
                     std::vector<InputEvent>& events) override;
  void present(const Frame& frame) override;

  // The signals' pipe while the screen is up: a signal that ends the program ends a backend's
  // wait too; the rest wait for the next waitForEvents.
  int wakeDescriptor() const override;
  void endIfRequested() override;

  // Gives the terminal back and leaves `finalFrame` on it, as a DOS program leaves its screen:
  // below the shell's earlier output when the screen was taken, and as plain lines of text at
  // the shell's cursor when it never was.
  void finish(const Frame& finalFrame);
  // Gives the terminal back as it was and leaves nothing on it: for an end by an error, whose
  // message is then written to the standard error the program was started with.
  void abandon();

 private:
  bool ensureScreen();
  // Leaves `finalText` on the terminal once it is given back.
  void releaseScreen(std::string_view finalText = {});
  void takeSignals(std::vector<InputEvent>& events);
  void readInput();
  void route(const std::vector<TerminalInput>& decoded, std::vector<InputEvent>& events);
  void suspend();
  bool held() const;

  const Clock& clock_;
  std::optional<std::string> noMouseReason_;
  bool mousePresent_;
  std::unique_ptr<StderrLog> log_;
  std::unique_ptr<SignalPipe> signals_;
  TerminalScreen screen_;
  bool screenTaken_ = false;
  bool screenUnavailable_ = false;
  // A suspend continues the process itself; the SIGCONT that comes with it needs no second redraw.
  bool continueExpected_ = false;
  bool finished_ = false;
  InputDecoder decoder_;
  kit::MouseGate mouseGate_;
  std::vector<TerminalInput> decoded_;
  // Signals taken while waiting to draw, for the next wait.
  std::vector<int> arrivedSignals_;
  // Keys (and releases) that came while the window was too small, for when it is large again.
  std::vector<InputEvent> heldBack_;
  Clock::time_point lastInputAt_{};
  Frame lastFrame_;
};

}  // namespace quorvel::host::terminal
