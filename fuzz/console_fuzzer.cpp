// The text console under any sequence of operations and keys: the cursor and every cell stay on
// the screen and in the sixteen colours, and inputLine hands back only printable text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "host/run_end.h"
#include "support/console_fixture.h"

namespace {

using quorvel::fuzz::require;
namespace host = quorvel::host;

constexpr std::size_t kLongestText = 200;
constexpr std::uint8_t kEnter = 13;

// The fuzzer's bytes, taken from the front.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t take() { return empty() ? 0 : data_[at_++]; }
  // A coordinate or colour well outside the screen's ranges as well as inside them.
  int number() { return static_cast<std::int8_t>(take()); }
  std::string text() {
    const std::size_t length = std::min<std::size_t>(take() % kLongestText, size_ - at_);
    std::string taken(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return taken;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void checkScreen(const quorvel::testing::ConsoleFixture& fixture) {
  const quorvel::console::TextConsole& console = fixture.console;
  require(console.cursorRow() >= 1 && console.cursorRow() <= host::kScreenRows,
          "the cursor's row is on the screen");
  require(console.cursorColumn() >= 1 && console.cursorColumn() <= host::kScreenColumns + 1,
          "the cursor's column is on the screen, or just past its end");
  require(console.foreground() <= 15 && console.background() <= 7,
          "the colours in force are text colours");
  for (const host::Cell& cell : console.cells().cells) {
    require(cell.foreground <= 15 && cell.background <= 7, "every cell has text colours");
  }
  host::Frame frame;
  console.drawInto(frame);
  require(frame.cursor.column >= 1 && frame.cursor.column <= host::kScreenColumns,
          "the cursor is shown in a cell of the screen");
}

// Keys typed ahead for the next line input, ended by Enter; a key may be anything a keyboard
// reports, extended keys and control characters included.
void typeKeys(quorvel::testing::ConsoleFixture& fixture, Bytes& bytes) {
  const std::uint8_t count = bytes.take() % 32;
  for (std::uint8_t key = 0; key < count && !bytes.empty(); ++key) {
    const std::uint8_t character = bytes.take();
    const std::uint8_t scanCode = bytes.take();
    fixture.host.key(character, scanCode, bytes.take());
  }
  fixture.host.key(kEnter, 28);
}

void operate(quorvel::testing::ConsoleFixture& fixture, Bytes& bytes) {
  quorvel::console::TextConsole& console = fixture.console;
  switch (bytes.take() % 12) {
    case 0:
      console.clearScreen();
      break;
    case 1: {
      const int row = bytes.number();
      console.locate(row, bytes.number());
      break;
    }
    case 2:
      console.setColour(bytes.number());
      break;
    case 3: {
      const int foreground = bytes.number();
      console.setColour(foreground, bytes.number());
      break;
    }
    case 4:
      console.printText(bytes.text());
      break;
    case 5:
      console.printLine(bytes.text());
      break;
    case 6:
      console.printText(static_cast<std::int16_t>(bytes.take() << 8 | bytes.take()));
      break;
    case 7: {
      const std::string pattern = bytes.text();
      const auto number = static_cast<std::int16_t>(bytes.take() << 8 | bytes.take());
      console.printFormatted(pattern, number, bytes.text());
      break;
    }
    case 8: {
      typeKeys(fixture, bytes);
      const std::string line = console.inputLine(bytes.text());
      require(line.size() <= 255, "a line holds 255 characters at most");
      require(
          std::all_of(line.begin(), line.end(),
                      [](char character) { return static_cast<std::uint8_t>(character) >= 32; }),
          "a line holds printable characters only");
      break;
    }
    case 9: {
      const std::string key = console.readKey();
      require(key.size() <= 2, "a key is one character, or 0 and a scan code");
      break;
    }
    case 10: {
      const int row = bytes.number();
      console.screenCharAt(row, bytes.number());
      break;
    }
    case 11: {
      const int slot = bytes.take() % 32;
      const std::uint8_t flags = bytes.take();
      console.trapKey(slot, flags, bytes.take(), [] {});
      console.serviceKeyTraps();
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::testing::ConsoleFixture fixture;
  Bytes bytes(data, size);
  try {
    while (!bytes.empty()) {
      operate(fixture, bytes);
      checkScreen(fixture);
    }
  } catch (const host::ProgramInterrupted&) {
    // Ctrl+C or Ctrl+Break without a trap ends the program: a way out, not a fault.
  } catch (const host::headless::ScriptExhausted&) {
    // A line typed again after "Redo from start" waits for keys that never come.
  }
  return 0;
}
