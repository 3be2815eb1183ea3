/*
 * Plays the quiz from a script without a real screen or player. A test queues clicks and typing
 * through the chainable helpers, then calls run, which drives the machine until it ends or throws
 * and turns either into an Outcome. The accessors afterwards read the console, the state and the
 * recording backends. Input must be queued before run, since running out of it is what stops a
 * quiz that still waits. storedRecords stands apart and supplies the bank's questions for building
 * such scripts.
 */
#pragma once

#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "host/headless/headless_host.h"
#include "host/run_end.h"
#include "quiz/machine.h"
#include "quiz_stand_ins.h"

namespace quorvel::testing {

enum class Outcome { ended, waitingForInput, interrupted };

inline const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::ended:
      return "ended";
    case Outcome::waitingForInput:
      return "waiting for input";
    case Outcome::interrupted:
      return "interrupted";
  }
  // Reached just for a value outside the enumerators; leaving out a default lets the compiler warn
  // about a missing case.
  return "?";
}

// A whole run of the quiz on the headless host: script the player's input, run, then look at the
// screen, the state and what the other backends took.
class QuizRun {
 public:
  explicit QuizRun(bool mousePresent = true)
      : machine_(quiz::HostParts{host, host, host.clock(), standIns.speaker, standIns.printer,
                                 standIns.drive, mousePresent}) {}

  Outcome run() {
    try {
      machine_.run();
      return Outcome::ended;
    } catch (const host::headless::ScriptExhausted&) {
      return Outcome::waitingForInput;
    } catch (const host::ProgramInterrupted& interrupted) {
      // Set on this path alone; after the other outcomes it keeps its earlier value, 0 at first.
      exitStatus = interrupted.exitStatus();
      return Outcome::interrupted;
    }
  }

  // A click in the middle of a button as the table places it.
  QuizRun& clickButton(int index) {
    // Row and column of each button, indexed 0 to 8 with no range check. The click lands one row
    // down and two columns right: button 5 at {21, 3} is clicked at 22, 5.
    static constexpr int kPlaces[9][2] = {{3, 3},  {6, 3},   {9, 3},   {12, 3}, {21, 71},
                                          {21, 3}, {21, 61}, {15, 71}, {21, 51}};
    host.click(kPlaces[index][0] + 1, kPlaces[index][1] + 2);
    return *this;
  }
  QuizRun& next() { return clickButton(5); }
  // 'a' to 'd' give buttons 0 to 3; a later letter would press one of the other buttons, 'e' being
  // the one exit uses.
  QuizRun& answer(char letter) { return clickButton(letter - 'a'); }
  QuizRun& exit() { return clickButton(4); }
  QuizRun& jump(const std::string& typed) {
    clickButton(6);
    host.type(typed).enter();
    return *this;
  }

  const console::TextConsole& console() const { return machine_.quiz().console; }
  const quiz::QuizState& state() const { return machine_.quiz().state; }
  const quiz::Machine& machine() const { return machine_; }
  quiz::Machine& machine() { return machine_; }
  const host::Cell& cell(int row, int column) const { return console().cells().at(row, column); }
  std::string row(int rowNumber) const {
    std::string text;
    for (int column = 1; column <= host::kScreenColumns; ++column) {
      text += static_cast<char>(cell(rowNumber, column).character);
    }
    return text;
  }
  std::string textAt(int rowNumber, int column, std::size_t length) const {
    // Columns count from 1 and string positions from 0. A length beyond the row's end gives a
    // shorter text.
    return row(rowNumber).substr(static_cast<std::size_t>(column - 1), length);
  }
  bool rowIsBlank(int rowNumber) const { return row(rowNumber) == std::string(80, ' '); }

  host::headless::HeadlessHost host;
  QuizStandIns standIns{host.clock()};
  int exitStatus = 0;

 private:
  // Declared after host and standIns because its initializer uses both, and members are built in
  // order of declaration.
  quiz::Machine machine_;
};

// The answer letters of the bank as stored, in bank order, for scripting whole runs.
inline std::vector<bank::QuestionRecord> storedRecords() {
  bank::QuestionBank bank;
  // The bank is read in sequence, so these numbers must be consumed before the first record can be
  // read.
  for (int glyphRow = 0; glyphRow < bank::kPointerGlyphNumbers; ++glyphRow) {
    bank.readNextNumber();
  }
  std::vector<bank::QuestionRecord> records;
  // The sentinel record ends the loop and is not part of the result.
  for (bank::QuestionRecord record = bank.readNextRecord(); record.number != bank::kSentinelNumber;
       record = bank.readNextRecord()) {
    records.push_back(record);
  }
  return records;
}

}  // namespace quorvel::testing
