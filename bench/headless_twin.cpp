/*
 * Plays a list of clicks against the quiz without a terminal and tallies what each press and
 * release changed on the screen. The twin sits between the quiz machine and the headless host as
 * both event source and display. A wait without a deadline makes it queue the next half of a
 * click, and the frames shown after that are charged to the newest event. It needs the quiz
 * attached before the machine runs, since it reads the buttons and the right answer from the
 * quiz's state.
 */
#include "headless_twin.h"

#include <filesystem>
#include <optional>

#include "host/display.h"
#include "host/drive/folder_drive.h"
#include "host/event_source.h"
#include "host/headless/headless_host.h"
#include "host/headless/memory_printer.h"
#include "host/speaker.h"
#include "host/text/code_page_437.h"
#include "quiz/machine.h"

namespace quorvel::bench {
namespace {

// Indexes into the quiz's buttons; 0 to 3 are the answers a to d.
constexpr std::size_t kExitButton = 4;
constexpr std::size_t kNextButton = 5;

// Takes every tone at once, as the WAV speaker does.
class InstantSpeaker : public host::Speaker {
 public:
  void queueTone(int /*frequency*/, std::int64_t /*samples*/) override {}
  host::Clock::duration stillToPlay() const override { return host::Clock::duration::zero(); }
};

// Has no four-byte case, so it holds for characters up to U+FFFF.
std::size_t utf8Length(char32_t character) {
  return character < 0x80 ? 1 : character < 0x800 ? 2 : 3;
}

std::size_t ownBytes(const host::Frame& frame, const host::Cell& cell) {
  if (frame.pointerGlyphLoaded() && cell.character == host::kPointerCharacter) {
    return utf8Length(host::text::kPointerArrow);
  }
  return utf8Length(host::text::kCodePage437[cell.character]);
}

// Hands out the next click whenever the quiz waits with the script used up, and tallies what each
// shown frame changed against the frame before.
class Twin : public host::EventSource, public host::Display {
 public:
  Twin(host::headless::HeadlessHost& host, const std::vector<ClickKind>& kinds)
      : host_(host), kinds_(kinds) {}

  void attach(const quiz::Quiz& quiz) { quiz_ = &quiz; }
  TwinRun run() const { return run_; }

  void waitForEvents(std::optional<host::Clock::time_point> deadline,
                     std::vector<host::InputEvent>& events) override {
    // A wait with a deadline passes straight through, so only an open-ended one brings a click.
    // Three kinds make six events; the wait after the sixth goes to the host with its script
    // empty.
    if (!deadline && host_.scriptUsedUp() && run_.events.size() < 2 * kinds_.size()) {
      run_.settledFrames.push_back(*shown_);
      sendNext();
    }
    host_.waitForEvents(deadline, events);
  }

  void present(const host::Frame& frame) override {
    // Frames before the first press are charged to nothing. Several frames within one event add
    // up, so a cell that changes twice counts twice.
    if (shown_ && !run_.events.empty()) {
      TwinEvent& click = run_.events.back();
      std::optional<host::Cell> colouredLast;
      for (int row = 1; row <= host::kScreenRows; ++row) {
        bool inStretch = false;
        for (int column = 1; column <= host::kScreenColumns; ++column) {
          const host::Cell& cell = frame.screen.at(row, column);
          const bool changed = cell != shown_->screen.at(row, column);
          if (changed) {
            ++click.changedCells;
            click.ownBytes += ownBytes(frame, cell);
            // Changes in columns 3, 4 and 7 make two stretches; a run never carries over into the
            // next row.
            click.stretches += inStretch ? 0 : 1;
            if (!colouredLast || colouredLast->foreground != cell.foreground ||
                colouredLast->background != cell.background) {
              ++click.colourChanges;
            }
            colouredLast = cell;
          }
          inStretch = changed;
        }
      }
    }
    shown_ = frame;
  }

 private:
  void sendNext() {
    // An odd count means a press still lacks its release, which goes to the same cell with its
    // tallies at zero.
    if (run_.events.size() % 2 == 1) {
      TwinEvent release = run_.events.back();
      release = TwinEvent{release.kind, false, release.row, release.column};
      host_.release(release.row, release.column).onRequest();
      run_.events.push_back(release);
      return;
    }
    const ClickKind kind = kinds_[run_.events.size() / 2];
    const quiz::QuizState& state = quiz_->state;
    std::size_t button = kind == ClickKind::exit ? kExitButton : kNextButton;
    if (kind == ClickKind::rightAnswer || kind == ClickKind::wrongAnswer) {
      // With answer "d", right is 3 and the wrong click wraps round to button 0.
      const auto right = static_cast<std::size_t>(state.currentRecord.answerLetter.at(0) - 'a');
      button = kind == ClickKind::rightAnswer ? right : (right + 1) % 4;
    }
    const ui::Button& place = state.buttons[button];
    const TwinEvent press{kind, true, place.row + 1, place.column + 2};
    host_.press(press.row, press.column).onRequest();
    run_.events.push_back(press);
  }

  host::headless::HeadlessHost& host_;
  const std::vector<ClickKind>& kinds_;
  const quiz::Quiz* quiz_ = nullptr;
  TwinRun run_;
  std::optional<host::Frame> shown_;
};

}  // namespace

TwinRun playOnHeadlessTwin(const std::vector<ClickKind>& kinds) {
  host::headless::HeadlessHost host;
  Twin twin(host, kinds);
  InstantSpeaker speaker;
  host::headless::MemoryPrinter printer;
  // Never written: the clicks print and export nothing.
  host::drive::FolderDrive drive(std::filesystem::temp_directory_path() / "quorvel-bench-drive");
  quiz::Machine machine(quiz::HostParts{twin, twin, host.clock(), speaker, printer, drive, true});
  twin.attach(machine.quiz());
  try {
    machine.run();
  } catch (const host::headless::ScriptExhausted&) {
    // The run waits for the click after the last one.
  }
  return twin.run();
}

// The column comes before the row: row 5, column 12 ends in 12;5M.
std::string pressReport(int row, int column) {
  return "\x1B[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

std::string releaseReport(int row, int column) {
  return "\x1B[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m";
}

}  // namespace quorvel::bench
