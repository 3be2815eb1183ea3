#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "host/screen.h"
#include "host/terminal/frame_encoder.h"
#include "host/terminal/input_decoder.h"

namespace quorvel::host::terminal {

// Row 25 is only ever blank, so 24 rows are enough to play.
inline constexpr int kNeededRows = 24;
inline constexpr int kNeededColumns = 80;
inline constexpr const char* kTooSmallNotice =
    "Quorvel needs a window of at least 80x24 (this one is %dx%d). Please make it larger.";

// The full screen: the console's cells at the top-left corner of the terminal, written by the
// program's own encoder with terminfo's codes; keys and mouse reports read raw by the host, the
// window's size followed.
class TerminalScreen {
 public:
  TerminalScreen() = default;
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Takes the terminal: the alternate screen, raw input, mouse and paste reporting. False where
  // standard input and output are not a terminal that terminfo knows.
  bool start();
  bool started() const { return started_; }
  // Gives the terminal back as it was found (for a suspend), and takes it again.
  void pause();
  void resume();
  // Takes the terminal's modes again after the process was stopped and continued from outside,
  // where the shell may have changed them.
  void reclaim();
  // Gives it back for good.
  void stop();

  // The settings of the terminal from before the program took it, and the flags of its open file,
  // which the shell shares.
  const termios& originalSettings() const { return original_; }
  int originalDescriptorFlags() const { return originalFlags_; }
  DecoderSettings decoderSettings() const;
  // The bytes that switch off everything the program switched on, for an emergency.
  const std::string& resetBytes() const { return resetBytes_; }

  // Follows a change of the window's size; the next show draws everything.
  void followResize();
  bool tooSmall() const;

  void show(const Frame& frame);

  // For after stop: the frame as coloured text rows for the normal screen, and whether it is
  // needed there at all (without an alternate screen, the frame is still on display).
  bool hadAlternateScreen() const { return hadAlternateScreen_; }
  std::string finalFrameText(const Frame& frame) const;

 private:
  void take();
  // Switches off what the program switched on and puts the settings back; for good, also drops
  // the mouse reports still on their way.
  void giveBack(bool forGood);
  void dropReportsUntilAnswer();
  void showNotice();
  void flush();

  bool started_ = false;
  termios original_{};
  int originalFlags_ = -1;
  termios raw_{};
  std::string takeBytes_;
  std::string resetBytes_;
  std::optional<FrameEncoder> encoder_;
  // One buffer for every update, so that a frame goes out in one write.
  std::string out_;
  bool utf8_ = true;
  bool paused_ = false;
  bool hadAlternateScreen_ = false;
  int rows_ = 0;
  int columns_ = 0;
  bool noticeShown_ = false;
};

}  // namespace quorvel::host::terminal
