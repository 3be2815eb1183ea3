#include "console/text_console.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "host/keyboard/pc_keys.h"
#include "host/run_end.h"

namespace quorvel::console {
namespace {

using host::kScreenColumns;
using host::kScreenRows;

// The last row that text goes to; row 25 below it is only ever cleared.
constexpr int kLastTextRow = 24;
// Past the end of a row: the next character goes to the next row.
constexpr int kPastRowEnd = kScreenColumns + 1;
// Keys that wait beyond this are dropped, so a flood of pasted text cannot grow without bound.
constexpr std::size_t kKeyQueueLimit = 256;
constexpr std::size_t kInputLineLimit = 255;

namespace control = host::keyboard::control;
namespace scan = host::keyboard::scan;
namespace shift = host::keyboard::shift;

std::string numberText(std::int16_t number) {
  std::string text(number < 0 ? "-" : " ");
  char digits[8];
  const int magnitude = number < 0 ? -static_cast<int>(number) : number;
  const auto result = std::to_chars(std::begin(digits), std::end(digits), magnitude);
  text.append(digits, result.ptr);
  text += ' ';
  return text;
}

bool isBreakKey(const host::KeyEvent& key) {
  return (key.shiftFlags & shift::kCtrl) != 0 &&
         (key.scanCode == scan::kC || key.scanCode == scan::kScrollLock);
}

std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What a line typed into inputLine stands for; nothing when it has to be typed again.
std::optional<std::string> lineValue(std::string_view typed) {
  const std::string_view trimmed = trimBlanks(typed);
  if (!trimmed.empty() && trimmed.front() == '"') {
    const std::string_view inside = trimmed.substr(1);
    const auto closing = inside.find('"');
    if (closing == std::string_view::npos) {
      return std::string(inside);
    }
    if (!trimBlanks(inside.substr(closing + 1)).empty()) {
      return std::nullopt;
    }
    return std::string(inside.substr(0, closing));
  }
  if (trimmed.find(',') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

}  // namespace

TextConsole::TextConsole(EventPump& pump) : pump_(pump) {
  for (host::Cell& cell : cells_.cells) {
    cell = blankCell();
  }
}

host::Cell TextConsole::blankCell() const {
  return host::Cell{' ', foreground_, background_};
}

void TextConsole::clearScreen() {
  cells_.cells.fill(blankCell());
  row_ = 1;
  column_ = 1;
}

void TextConsole::locate(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void TextConsole::setColour(int foreground) {
  foreground_ = static_cast<std::uint8_t>(foreground & 15);
}

void TextConsole::setColour(int foreground, int background) {
  setColour(foreground);
  background_ = static_cast<std::uint8_t>(background & 7);
}

void TextConsole::newRow() {
  column_ = 1;
  // The screen never scrolls: its buttons are drawn once and clicked where they were drawn, so
  // moving them would send every later click to the wrong place. The last row is reused instead.
  row_ = std::min(row_ + 1, kLastTextRow);
}

void TextConsole::putCharacter(std::uint8_t character) {
  if (column_ > kScreenColumns) {
    newRow();
  }
  cells_.at(row_, column_) = host::Cell{character, foreground_, background_};
  ++column_;
}

void TextConsole::printText(std::string_view text) {
  if (column_ != 1 && static_cast<int>(text.size()) > kPastRowEnd - column_) {
    newRow();
  }
  for (const char character : text) {
    putCharacter(static_cast<std::uint8_t>(character));
  }
}

void TextConsole::printText(std::int16_t number) {
  printText(numberText(number));
}

void TextConsole::printLine(std::string_view text) {
  printText(text);
  newRow();
}

void TextConsole::printLine(std::int16_t number) {
  printLine(numberText(number));
}

void TextConsole::printFormatted(std::string_view pattern, std::int16_t number,
                                 std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < pattern.size();) {
    if (pattern[at] == '#') {
      const std::size_t places = pattern.find_first_not_of('#', at) == std::string_view::npos
                                     ? pattern.size() - at
                                     : pattern.find_first_not_of('#', at) - at;
      const std::string digits = std::to_string(number);
      if (digits.size() > places) {
        out += '%';
      } else {
        out.append(places - digits.size(), ' ');
      }
      out += digits;
      at += places;
    } else if (pattern[at] == '&') {
      out += text;
      ++at;
    } else {
      out += pattern[at];
      ++at;
    }
  }
  printLine(out);
}

void TextConsole::deliverKey(const host::KeyEvent& key) {
  const std::uint8_t flags = key.shiftFlags & static_cast<std::uint8_t>(~shift::kScrollLock);
  for (const auto& [slot, trap] : traps_) {
    if (trap.scanCode == key.scanCode && trap.shiftFlags == flags) {
      trapsHit_.push_back(slot);
      return;
    }
  }
  if (isBreakKey(key)) {
    throw host::ProgramInterrupted(host::kInterruptExitStatus);
  }
  if (keys_.size() < kKeyQueueLimit) {
    keys_.push_back(key);
  }
}

void TextConsole::serviceKeyTraps() {
  std::vector<int> hit;
  hit.swap(trapsHit_);
  for (const int slot : hit) {
    if (const auto trap = traps_.find(slot); trap != traps_.end() && trap->second.handler) {
      trap->second.handler();
    }
  }
}

void TextConsole::trapKey(int slot, std::uint8_t shiftFlags, std::uint8_t scanCode,
                          TrapHandler handler) {
  traps_[slot] = Trap{shiftFlags, scanCode, std::move(handler)};
}

std::string TextConsole::readKey() {
  pump_.takePending();
  if (keys_.empty()) {
    return {};
  }
  const host::KeyEvent key = keys_.front();
  keys_.pop_front();
  if (key.character == 0) {
    return std::string{'\0', static_cast<char>(key.scanCode)};
  }
  return std::string(1, static_cast<char>(key.character));
}

host::KeyEvent TextConsole::nextKey() {
  while (keys_.empty()) {
    pump_.waitForInput();
  }
  const host::KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void TextConsole::waitForKey() {
  pump_.takePending();
  waitingForKey_ = true;
  while (keys_.empty()) {
    pump_.waitForInput();
  }
  waitingForKey_ = false;
}

std::uint8_t TextConsole::screenCharAt(int row, int column) const {
  return cells_.at(std::clamp(row, 1, kScreenRows), std::clamp(column, 1, kScreenColumns))
      .character;
}

void TextConsole::eraseEchoed(const Echoed& echoed) {
  cells_.at(echoed.row, echoed.column) = echoed.under;
  row_ = echoed.row;
  column_ = echoed.column;
}

std::string TextConsole::readEditedLine(std::vector<Echoed>& echoed) {
  std::string typed;
  cursorShown_ = true;
  for (;;) {
    const host::KeyEvent key = nextKey();
    if (key.character == control::kEnter) {
      break;
    }
    if (key.character == control::kBackspace || key.character == control::kEscape) {
      // Backspace takes back one character, Escape the whole line.
      const std::size_t keep =
          key.character == control::kBackspace && !typed.empty() ? typed.size() - 1 : 0;
      while (typed.size() > keep) {
        typed.pop_back();
        eraseEchoed(echoed.back());
        echoed.pop_back();
      }
      continue;
    }
    // Control characters and extended keys do not belong in a line.
    if (key.character < ' ' || typed.size() >= kInputLineLimit) {
      continue;
    }
    if (column_ > kScreenColumns) {
      // A line that has filled the last row takes no more: it must not scroll the screen.
      if (row_ == kLastTextRow) {
        continue;
      }
      newRow();
    }
    echoed.push_back(Echoed{row_, column_, cells_.at(row_, column_)});
    putCharacter(key.character);
    typed += static_cast<char>(key.character);
  }
  cursorShown_ = false;
  return typed;
}

std::string TextConsole::inputLine(std::string_view prompt) {
  int promptRow = row_;
  int promptColumn = column_;
  for (;;) {
    printText(prompt);
    printText("? ");
    std::vector<Echoed> echoed;
    std::optional<std::string> value = lineValue(readEditedLine(echoed));
    const int lineEndRow = row_;
    newRow();
    if (value) {
      return *std::move(value);
    }
    if (lineEndRow + 2 <= kLastTextRow) {
      // Room below for the message and the prompt again, each on a row of its own.
      printLine(kRedoFromStart);
      promptRow = row_;
      promptColumn = column_;
      continue;
    }
    // The prompt again would scroll the screen, which must not move: the message goes on the row
    // below the line (the last row at most) and the prompt comes again over the old one, with
    // the rejected line taken off.
    const int messageRow = row_;
    while (!echoed.empty()) {
      eraseEchoed(echoed.back());
      echoed.pop_back();
    }
    locate(messageRow, 1);
    printText(kRedoFromStart);
    locate(promptRow, promptColumn);
  }
}

void TextConsole::drawInto(host::Frame& frame) const {
  frame.screen = cells_;
  frame.cursor = host::CursorView{row_, std::min(column_, kScreenColumns), cursorShown_};
  frame.keysWanted = cursorShown_ || waitingForKey_;
}

}  // namespace quorvel::console
