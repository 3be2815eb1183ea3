#pragma once

#include <filesystem>
#include <optional>

#include "bank/question_bank.h"
#include "console/event_pump.h"
#include "console/text_console.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/drive.h"
#include "host/event_source.h"
#include "host/printer.h"
#include "host/speaker.h"
#include "print/printing.h"
#include "quiz/quiz.h"
#include "sound/sound_effects.h"
#include "ui/mouse.h"
#include "ui/pc_services.h"

namespace quorvel::quiz {

// The machine as the quiz sees it, provided by a host.
struct HostParts {
  host::EventSource& input;
  host::Display& display;
  const host::Clock& clock;
  host::Speaker& speaker;
  host::Printer& printer;
  host::Drive& drive;
  bool mousePresent;
};

// The whole quiz, assembled on a host's parts.
class Machine {
 public:
  explicit Machine(const HostParts& parts);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // From startUp to endProgram. An interrupt key or a signal ends it with host::ProgramInterrupted.
  void run();

  // The screen as the steps drew it, without the mouse pointer: what stays when the program ends.
  host::Frame currentFrame() const;
  std::optional<std::filesystem::path> exportedFile() const { return printing_.exportedFile(); }

  const Quiz& quiz() const { return quiz_; }
  Quiz& quiz() { return quiz_; }
  const ui::PcServices& services() const { return services_; }

 private:
  console::EventPump pump_;
  console::TextConsole console_;
  ui::PcServices services_;
  ui::Mouse mouse_;
  bank::QuestionBank bank_;
  sound::SoundEffects sound_;
  print::Printing printing_;
  Quiz quiz_;
};

}  // namespace quorvel::quiz
