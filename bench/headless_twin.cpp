#include "headless_twin.h"

#include <filesystem>
#include <optional>

#include "host/code_page_437.h"
#include "host/display.h"
#include "host/drive/folder_drive.h"
#include "host/event_source.h"
#include "host/headless/headless_host.h"
#include "host/headless/memory_printer.h"
#include "host/speaker.h"
#include "quiz/machine.h"

namespace quorvel::bench {
namespace {

constexpr std::size_t kExitButton = 4;
constexpr std::size_t kNextButton = 5;

// Takes every tone at once, as the WAV speaker does.
class InstantSpeaker : public host::Speaker {
 public:
  void queueTone(int /*frequency*/, std::int64_t /*samples*/) override {}
  host::Clock::duration stillToPlay() const override { return host::Clock::duration::zero(); }
};

std::size_t utf8Length(char32_t character) {
  return character < 0x80 ? 1 : character < 0x800 ? 2 : 3;
}

std::size_t ownBytes(const host::Frame& frame, const host::Cell& cell) {
  if (frame.pointerGlyphLoaded() && cell.character == host::kPointerCharacter) {
    return utf8Length(host::kPointerArrow);
  }
  return utf8Length(host::kCodePage437[cell.character]);
}

// Hands out the next click whenever the quiz waits with the script used up, and tallies what each
// shown frame changed against the frame before.
class Twin : public host::EventSource, public host::Display {
 public:
  Twin(host::headless::HeadlessHost& host, const std::vector<ClickKind>& kinds)
      : host_(host), kinds_(kinds) {}

  void attach(const quiz::Quiz& quiz) { quiz_ = &quiz; }
  const std::vector<TwinClick>& clicks() const { return clicks_; }

  void waitForEvents(std::optional<host::Clock::time_point> deadline,
                     std::vector<host::InputEvent>& events) override {
    if (!deadline && host_.scriptUsedUp() && clicks_.size() < kinds_.size()) {
      clickNext();
    }
    host_.waitForEvents(deadline, events);
  }

  void present(const host::Frame& frame) override {
    if (shown_ && !clicks_.empty()) {
      TwinClick& click = clicks_.back();
      std::optional<host::Cell> colouredLast;
      for (int row = 1; row <= host::kScreenRows; ++row) {
        bool inStretch = false;
        for (int column = 1; column <= host::kScreenColumns; ++column) {
          const host::Cell& cell = frame.screen.at(row, column);
          const bool changed = cell != shown_->screen.at(row, column);
          if (changed) {
            ++click.changedCells;
            click.ownBytes += ownBytes(frame, cell);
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
  void clickNext() {
    const ClickKind kind = kinds_[clicks_.size()];
    const quiz::QuizState& state = quiz_->state;
    std::size_t button = kind == ClickKind::exit ? kExitButton : kNextButton;
    if (kind == ClickKind::rightAnswer || kind == ClickKind::wrongAnswer) {
      const auto right = static_cast<std::size_t>(state.currentRecord.answerLetter.at(0) - 'a');
      button = kind == ClickKind::rightAnswer ? right : (right + 1) % 4;
    }
    const ui::Button& place = state.buttons[button];
    TwinClick click{kind, place.row + 1, place.column + 2, 0, 0};
    // Press and release at the same moment: both reach the quiz in one wait.
    host_.atTime(host_.clock().now().time_since_epoch()).click(click.row, click.column).onRequest();
    clicks_.push_back(click);
  }

  host::headless::HeadlessHost& host_;
  const std::vector<ClickKind>& kinds_;
  const quiz::Quiz* quiz_ = nullptr;
  std::vector<TwinClick> clicks_;
  std::optional<host::Frame> shown_;
};

}  // namespace

std::vector<TwinClick> playOnHeadlessTwin(const std::vector<ClickKind>& kinds) {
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
  return twin.clicks();
}

std::string clickReport(int row, int column) {
  const std::string cell = std::to_string(column) + ";" + std::to_string(row);
  return "\x1B[<0;" + cell + "M\x1B[<0;" + cell + "m";
}

}  // namespace quorvel::bench
