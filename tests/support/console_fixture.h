#pragma once

#include <string>

#include "console/event_pump.h"
#include "console/text_console.h"
#include "host/headless/headless_host.h"

namespace quorvel::testing {

// A text console on the headless host, with the keyboard wired up as the quiz wires it.
struct ConsoleFixture {
  ConsoleFixture() {
    pump.setKeySink(console);
    pump.addLayer(console);
  }

  // The characters of one screen row, all 80 of them.
  std::string row(int rowNumber) const {
    std::string text;
    for (int column = 1; column <= host::kScreenColumns; ++column) {
      text += static_cast<char>(console.screenCharAt(rowNumber, column));
    }
    return text;
  }

  // The characters from a cell on, as many as `text` has; handy to compare with it.
  std::string textAt(int rowNumber, int column, std::size_t length) const {
    return row(rowNumber).substr(static_cast<std::size_t>(column - 1), length);
  }

  host::headless::HeadlessHost host;
  console::EventPump pump{host, host, host.clock()};
  console::TextConsole console{pump};
};

}  // namespace quorvel::testing
