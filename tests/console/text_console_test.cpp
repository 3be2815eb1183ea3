/*
 * Pins down how the text console prints, reads lines and hands out keys on a screen of 25 rows by
 * 80 columns, both counted from 1. The tests build a ConsoleFixture of their own, so no cells,
 * cursor or keys carry over from one to the next. Keys are scripted on its host before the console
 * call that is to consume them, because that call waits until its input has come. Results are then
 * checked in the returned text, the screen cells and the cursor. Three tables of cases feed
 * parameterized tests for printing, line editing and asking again; the other tests follow longer
 * sequences where order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/run_end.h"
#include "support/console_fixture.h"

namespace quorvel::console {
namespace {

using testing::ConsoleFixture;

// One printing example: write runs on a fresh console, then text.size() cells from row and column
// are compared with text. For a long print, text may be just a part of what was written, so a case
// can look only at the cells that matter.
struct PrintCase {
  std::string name;
  std::function<void(TextConsole&)> write;
  int row;  // where the text is expected to stand
  int column;
  std::string text;
  int cursorRow;
  // May be 81: a text ending in column 80 leaves the cursor beyond the row until something else is
  // printed.
  int cursorColumn;

  // GoogleTest finds this friend by argument-dependent lookup and names the case in its messages;
  // without it the object, which holds a std::function, would be shown as raw bytes.
  friend void PrintTo(const PrintCase& example, std::ostream* out) { *out << example.name; }
};

class PrintRules : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintRules, PlaceTextAndCursor) {
  ConsoleFixture fixture;
  const PrintCase& example = GetParam();
  example.write(fixture.console);
  EXPECT_EQ(fixture.textAt(example.row, example.column, example.text.size()), example.text);
  EXPECT_EQ(fixture.console.cursorRow(), example.cursorRow);
  EXPECT_EQ(fixture.console.cursorColumn(), example.cursorColumn);
}

// Five more than a row holds, so from column 1 the text fills columns 1 to 80 and puts five
// letters on the next row.
const std::string k85(85, 'w');

// The lambda at the end turns each case's name into part of the test name, so names must be unique
// within the table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    TextConsole, PrintRules,
    ::testing::Values(
        // Fit: a text longer than the room left starts on the next row...
        PrintCase{"LongerThanRoomMovesDown",
                  [](TextConsole& c) {
                    // Columns 75 to 80 offer six cells. Seven letters do not fit, so they all go
                    // to row 4 and leave the cursor in column 8; the text is not split.
                    c.locate(3, 75);
                    c.printText("abcdefg");
                  },
                  4, 1, "abcdefg", 4, 8},
        // ...one that just fits stays, and leaves the cursor past column 80.
        PrintCase{"ExactFitStays",
                  [](TextConsole& c) {
                    c.locate(3, 75);
                    c.printText("abcdef");
                  },
                  3, 75, "abcdef", 3, 81},
        // From column 1 nothing moves down first, however long the text.
        PrintCase{"WrapFromColumnOne",
                  [](TextConsole& c) {
                    c.locate(3, 1);
                    c.printText(k85);
                  },
                  4, 1, "wwwww", 4, 6},
        // Ending exactly in column 80, the new row moves down one row only.
        PrintCase{"EndAtColumn80ThenNewRow",
                  [](TextConsole& c) {
                    // The six letters leave the cursor at column 81 of row 3. If reaching the end
                    // of the row had already moved it down, the new row would end up on row 5
                    // instead of row 4.
                    c.locate(3, 75);
                    c.printLine("abcdef");
                  },
                  3, 75, "abcdef", 4, 1},
        // After column 80 the next text goes to the next row, by the fit rule too.
        PrintCase{"NextTextAfterColumn80",
                  [](TextConsole& c) {
                    // With the cursor at 81 there is no room left, so even a single letter counts
                    // as too long and starts row 4.
                    c.locate(3, 75);
                    c.printText("abcdef");
                    c.printText("g");
                  },
                  4, 1, "g", 4, 2},
        PrintCase{"NumbersFitLikeTexts",
                  [](TextConsole& c) {
                    // The number prints as four characters, a sign place, two digits and a blank,
                    // while columns 78 to 80 offer three. The closing blank counts towards the
                    // fit, so the whole number moves down.
                    c.locate(3, 78);
                    c.printText(std::int16_t{12});
                  },
                  4, 1, " 12 ", 4, 5},
        PrintCase{"FormattedQuestionLine",
                  [](TextConsole& c) {
                    c.locate(1, 1);
                    // The number field, point and two blanks take 5 cells, and with 142 letters
                    // the line is 147 long: 80 on row 1 and 67 on row 2. The new row that ends a
                    // formatted print then leaves the cursor on row 3.
                    c.printFormatted("##.  &", 5, std::string(142, 'q'));
                  },
                  1, 1, " 5.  qqq", 3, 1},
        PrintCase{"FormattedTwoDigits",
                  [](TextConsole& c) {
                    c.locate(1, 1);
                    c.printFormatted("##.  &", 88, "Why?");
                  },
                  1, 1, "88.  Why? ", 2, 1},
        PrintCase{"FormattedNumberTooWide",
                  [](TextConsole& c) {
                    c.locate(1, 1);
                    // A number with more digits than the ## field is printed in full behind a
                    // percent sign, not cut to two digits.
                    c.printFormatted("##.  &", 128, "x");
                  },
                  1, 1, "%128.  x", 2, 1}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(TextConsole, WritesNumbersWithSignPlaceAndOneBlank) {
  const std::pair<std::int16_t, std::string> examples[] = {
      {0, " 0 "}, {5, " 5 "}, {12, " 12 "}, {-99, "-99 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& [number, shown] : examples) {
    ConsoleFixture fixture;
    fixture.console.locate(2, 10);
    fixture.console.printText(number);
    // The compared stretch starts one column early and ends one late, so a stray character on
    // either side of the number fails too. For 12 it covers columns 9 to 14, with the number's own
    // four characters in 10 to 13.
    EXPECT_EQ(fixture.textAt(2, 9, shown.size() + 2), " " + shown + " ") << number;
  }
}

TEST(TextConsole, NeverScrollsANewRowOnRow24StaysThere) {
  ConsoleFixture fixture;
  TextConsole& console = fixture.console;
  // Texts on rows 1 and 25 act as markers: a scroll would move or lose them.
  console.locate(25, 1);
  console.printText("status");
  console.locate(1, 1);
  console.printText("top");
  console.locate(24, 76);
  console.printLine("bottom");  // too long for the room left: a new row first, then one after
  EXPECT_EQ(fixture.textAt(1, 1, 3), "top");
  // The new row after the text returns to column 1 of row 24 without blanking what was just
  // written there.
  EXPECT_EQ(fixture.row(24), "bottom" + std::string(74, ' '));
  EXPECT_EQ(fixture.textAt(25, 1, 6), "status");
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.printText(std::string(83, 'w'));  // wraps back onto the same row
  // Eighty letters fill the row and the last three overwrite columns 1 to 3. The row stays full
  // only because wrapping does not clear it first.
  EXPECT_EQ(fixture.row(24), std::string(80, 'w'));
  EXPECT_EQ(console.cursorColumn(), 4);
  EXPECT_EQ(fixture.textAt(1, 1, 3), "top");
  EXPECT_EQ(fixture.textAt(23, 1, 3), "   ");
}

TEST(TextConsole, WritesAndClearsInTheCurrentColours) {
  ConsoleFixture fixture;
  TextConsole& console = fixture.console;
  console.setColour(0, 7);
  console.clearScreen();
  // The bottom right corner shows that clearing covers row 25 as well. The extra parentheses keep
  // the macro from splitting the braced value at its commas.
  EXPECT_EQ(console.cells().at(25, 80), (host::Cell{' ', 0, 7}));
  // With one argument only the foreground changes; the background stays 7, as the cell below
  // shows.
  console.setColour(14);
  console.locate(4, 11);
  console.printText("x");
  EXPECT_EQ(console.cells().at(4, 11), (host::Cell{'x', 14, 7}));
  EXPECT_EQ(console.screenCharAt(4, 11), 'x');
  console.clearScreen();
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
}

// One line-input example: typing scripts the keys, result is what inputLine must return, and rows
// lists the starts of screen rows to compare afterwards.
struct InputCase {
  std::string name;
  std::function<void(host::headless::HeadlessHost&)> typing;
  std::string result;
  std::vector<std::pair<int, std::string>> rows;  // from column 1

  friend void PrintTo(const InputCase& example, std::ostream* out) { *out << example.name; }
};

class InputLine : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputLine, ReadsEditsAndEchoes) {
  ConsoleFixture fixture;
  const InputCase& example = GetParam();
  // The whole script is queued before inputLine is called, since that call returns only once a
  // line has been accepted.
  example.typing(fixture.host);
  fixture.console.locate(10, 1);
  EXPECT_EQ(fixture.console.inputLine("Name"), example.result);
  for (const auto& [row, text] : example.rows) {
    // Only as many cells as text has are compared. A blank at the end of an expected text
    // therefore matters: "Name? abc " also proves that nothing is left after the c.
    EXPECT_EQ(fixture.textAt(row, 1, text.size()), text) << "row " << row;
  }
}

// A comma outside quotes rejects the line: "1,2" stays on row 10, the message takes row 11, and
// the prompt returns on row 12 for "3". Inside quotes commas and outer blanks are kept, but
// anything except blanks after the closing quote rejects the line as well.
INSTANTIATE_TEST_SUITE_P(
    TextConsole, InputLine,
    ::testing::Values(InputCase{"TrimsBlanks",
                                [](auto& h) { h.type("  two words  ").enter(); },
                                "two words",
                                {{10, "Name?   two words  "}, {11, std::string(20, ' ')}}},
                      InputCase{"QuotedTextIsLiteral",
                                [](auto& h) { h.type(R"( "  a, b  " )").enter(); },
                                "  a, b  ",
                                {{10, R"(Name?  "  a, b  ")"}}},
                      InputCase{"CommaAsksAgain",
                                [](auto& h) { h.type("1,2").enter().type("3").enter(); },
                                "3",
                                {{10, "Name? 1,2 "}, {11, "Redo from start "}, {12, "Name? 3 "}}},
                      InputCase{"TextAfterClosingQuoteAsksAgain",
                                [](auto& h) { h.type(R"("a"b)").enter().type("ok").enter(); },
                                "ok",
                                {{11, "Redo from start"}}},
                      InputCase{"BackspaceTakesBackACharacter",
                                [](auto& h) { h.type("abx").backspace().type("c").enter(); },
                                "abc",
                                {{10, "Name? abc "}}},
                      InputCase{"BackspaceOnEmptyLineDoesNothing",
                                [](auto& h) { h.backspace().type("a").enter(); },
                                "a",
                                {{10, "Name? a "}}},
                      InputCase{"EscapeTakesBackTheLine",
                                [](auto& h) { h.type("wrong").escape().type("right").enter(); },
                                "right",
                                {{10, "Name? right "}}},
                      InputCase{"ControlAndExtendedKeysAreNotTyped",
                                [](auto& h) { h.key(1).key(9).extendedKey(72).type("ok").enter(); },
                                "ok",
                                {{10, "Name? ok "}}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(TextConsole, InputLineWrapsOntoRow24AndStopsAtItsEnd) {
  ConsoleFixture fixture;
  fixture.console.locate(22, 1);
  // A marker just above the prompt: it would move if filling row 24 scrolled the screen.
  fixture.console.printText("above");
  // "P? " on row 23 leaves 77 cells there and 80 on row 24: the last three keys are refused.
  fixture.host.type(std::string(160, 'k')).enter();
  fixture.console.locate(23, 1);
  EXPECT_EQ(fixture.console.inputLine("P"), std::string(157, 'k'));
  EXPECT_EQ(fixture.row(23), "P? " + std::string(77, 'k'));
  EXPECT_EQ(fixture.row(24), std::string(80, 'k'));
  EXPECT_EQ(fixture.textAt(22, 1, 5), "above");
  EXPECT_EQ(fixture.console.cursorRow(), 24);
}

// One example of asking again: all lines but the last must be ones that inputLine rejects, and the
// last is the one it returns.
struct RedoCase {
  std::string name;
  int row;  // of the first prompt, in column 1
  std::vector<std::string> lines;
  std::vector<std::pair<int, std::string>> rows;  // whole rows, blanks at the end left out

  friend void PrintTo(const RedoCase& example, std::ostream* out) { *out << example.name; }
};

class RedoFromStart : public ::testing::TestWithParam<RedoCase> {};

// "Redo from start" and the prompt again go on the rows below as long as neither scrolls the
// screen; from there on the prompt comes again in its place.
TEST_P(RedoFromStart, TakesTheRowsBelowWhereTheyFit) {
  ConsoleFixture fixture;
  const RedoCase& example = GetParam();
  for (const std::string& line : example.lines) {
    fixture.host.type(line).enter();
  }
  fixture.console.locate(example.row, 1);
  EXPECT_EQ(fixture.console.inputLine("Name"), example.lines.back());
  for (const auto& [row, text] : example.rows) {
    // Whole rows are compared, so leftovers of an earlier line are caught. An expected text must
    // not exceed 80 characters, or the unsigned subtraction wraps round.
    EXPECT_EQ(fixture.row(row), text + std::string(80 - text.size(), ' ')) << "row " << row;
  }
}

// In the last case the prompt moves from row 19 to 21 to 23. After "e,f" the message takes row 24
// and no row is left below, so the prompt comes back on row 23 and "ok" replaces the rejected
// text.
INSTANTIATE_TEST_SUITE_P(
    TextConsole, RedoFromStart,
    ::testing::Values(RedoCase{"OnRow3",
                               3,
                               {"p,f", "f"},
                               {{3, "Name? p,f"}, {4, "Redo from start"}, {5, "Name? f"}, {6, ""}}},
                      RedoCase{"PromptAgainOnRow24",
                               22,
                               {"1,2", "3"},
                               {{22, "Name? 1,2"}, {23, "Redo from start"}, {24, "Name? 3"}}},
                      // The line wraps onto row 23, so the prompt again would need row 25.
                      RedoCase{"LineReachingRow23",
                               22,
                               {"1," + std::string(80, '9'), "3"},
                               {{22, "Name? 3"}, {23, ""}, {24, "Redo from start"}}},
                      RedoCase{"DownTheRowsThenInPlace",
                               19,
                               {"a,b", "c,d", "e,f", "ok"},
                               {{19, "Name? a,b"},
                                {20, "Redo from start"},
                                {21, "Name? c,d"},
                                {22, "Redo from start"},
                                {23, "Name? ok"},
                                {24, "Redo from start"}}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(TextConsole, CommaOnRow23ShowsRedoOnRow24AndAsksAgainInPlace) {
  ConsoleFixture fixture;
  TextConsole& console = fixture.console;
  console.locate(22, 1);
  console.printText("button edge");
  // This text stands in the path of the rejected line. The prompt with its question mark and blank
  // takes columns 13 to 21, so 59 of the 62 typed characters fill columns 22 to 80 and the other
  // three reach row 24.
  console.locate(23, 60);
  console.printText("edge");
  // The rejected line reaches row 24; the second one is short.
  fixture.host.type("1," + std::string(60, '9')).enter().type("7").enter();
  console.locate(23, 13);
  EXPECT_EQ(console.inputLine("   Jump"), "7");
  EXPECT_EQ(fixture.textAt(22, 1, 11), "button edge");
  // The four blanks after the 7 show that the rest of the rejected line is gone from the row.
  EXPECT_EQ(fixture.textAt(23, 13, 14), "   Jump? 7    ");
  EXPECT_EQ(fixture.textAt(23, 60, 4), "edge") << "what the rejected line covered is back";
  EXPECT_EQ(fixture.row(24), "Redo from start" + std::string(65, ' '));
}

TEST(TextConsole, BackspaceReachesBackOverAWrappedRow) {
  ConsoleFixture fixture;
  // After "P? " row 5 has room for 77 letters, so the 78th stands on row 6. The first backspace
  // clears that one, the second crosses back to column 80 of row 5, and the z lands there.
  fixture.host.type(std::string(78, 'k')).backspace().backspace().type("z").enter();
  fixture.console.locate(5, 1);
  EXPECT_EQ(fixture.console.inputLine("P"), std::string(76, 'k') + "z");
  EXPECT_EQ(fixture.row(5), "P? " + std::string(76, 'k') + "z");
  EXPECT_EQ(fixture.textAt(6, 1, 2), "  ");
}

TEST(TextConsole, ReadKeyGivesOldestFirstAndExtendedKeysAsTwoCharacters) {
  ConsoleFixture fixture;
  fixture.host.type("ab").extendedKey(59);
  for (int key = 0; key < 3; ++key) {
    // One wait for each scripted key, so that all three are queued before the first is read.
    fixture.pump.waitForInput();
  }
  EXPECT_EQ(fixture.console.readKey(), "a");
  EXPECT_EQ(fixture.console.readKey(), "b");
  // The length is given because the text starts with a NUL, at which a plain literal would end.
  // The second character is the scan code: 59 is the semicolon.
  EXPECT_EQ(fixture.console.readKey(), std::string("\0;", 2));
  EXPECT_EQ(fixture.console.readKey(), "");
}

TEST(TextConsole, ReadKeyTakesKeysThatArrivedWhileBusy) {
  ConsoleFixture fixture;
  fixture.host.atTime({}).type("x");
  // No wait comes before this, so readKey itself has to collect keys that have already arrived.
  EXPECT_EQ(fixture.console.readKey(), "x");
}

TEST(TextConsole, WaitForKeyLeavesTheKeyWaiting) {
  ConsoleFixture fixture;
  fixture.host.escape();
  fixture.console.waitForKey();
  fixture.console.waitForKey();  // returns at once: the key is still there
  EXPECT_EQ(fixture.console.readKey(), "\x1b");
}

// A host without a keyboard offers keys exactly while the program waits for typing.
TEST(TextConsole, FramesAskForKeysOnlyWhileALineOrAKeyIsAwaited) {
  ConsoleFixture fixture;
  fixture.host.keepFrames();
  // The order matches the waits below: each motion ends one waitForInput, the 7 and Enter serve
  // inputLine, and Escape serves waitForKey.
  fixture.host.motion(5, 5).type("7").enter().motion(5, 5).escape().motion(5, 5);
  // Returns the flags of the frames added since its previous call. The position is kept inside the
  // lambda, hence mutable, so each check sees only the frames of the step just before it.
  auto keysWantedSinceLast = [&fixture, seen = std::size_t{0}]() mutable {
    std::vector<bool> wanted;
    for (; seen < fixture.host.frames().size(); ++seen) {
      wanted.push_back(fixture.host.frames()[seen].keysWanted);
    }
    return wanted;
  };
  fixture.pump.waitForInput();
  EXPECT_EQ(keysWantedSinceLast(), std::vector<bool>{false}) << "a polling wait";
  EXPECT_EQ(fixture.console.inputLine("?"), "7");
  // Two frames, one for each of the two keys that the line took.
  EXPECT_EQ(keysWantedSinceLast(), (std::vector<bool>{true, true}));
  fixture.pump.waitForInput();
  EXPECT_EQ(keysWantedSinceLast(), std::vector<bool>{false}) << "the line is over";
  fixture.console.waitForKey();
  EXPECT_EQ(keysWantedSinceLast(), std::vector<bool>{true});
  fixture.pump.waitForInput();
  EXPECT_EQ(keysWantedSinceLast(), std::vector<bool>{false}) << "the key came";
}

TEST(TextConsole, TrappedKeysAreSwallowedAndOthersDelivered) {
  ConsoleFixture fixture;
  int handled = 0;
  // The second and third arguments are matched against a key's shift flags and scan code, here 36
  // and 46.
  fixture.console.trapKey(23, 36, 46, [&handled] { ++handled; });
  fixture.console.trapKey(16, 132, 70, [&handled] { ++handled; });
  fixture.host
      .key(3, 46, 36)        // Ctrl+C with Num Lock on: trapped
      .key(0, 70, 132 | 16)  // Ctrl+Break, Scroll Lock state ignored: trapped
      .type("a")
      .key(3, 46, 36)
      .enter();
  // The trapped keys before and after the letter leave no trace in the line.
  EXPECT_EQ(fixture.console.inputLine("?"), "a");
  EXPECT_EQ(handled, 0) << "handlers run between steps, not inside one";
  fixture.console.serviceKeyTraps();
  // Three trapped keys came in, and each is remembered until the traps are serviced; repeats of
  // the same key are not merged.
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(fixture.console.readKey(), "");
}

TEST(TextConsole, UntrappedBreakKeysEndTheProgram) {
  // Each differs from the trap set below: the first has its scan code but flags 4 instead of 36,
  // the second shares neither, and the third has its flags but scan code 70 instead of 46.
  const host::KeyEvent breakKeys[] = {{3, 46, 4}, {0, 70, 132}, {0, 70, 36}};
  for (const host::KeyEvent& key : breakKeys) {
    ConsoleFixture fixture;
    fixture.console.trapKey(23, 36, 46, [] {});
    fixture.host.key(key.character, key.scanCode, key.shiftFlags);
    try {
      fixture.console.waitForKey();
      // Reached only if waitForKey returns normally. ADD_FAILURE records that and lets the loop go
      // on to the remaining keys.
      ADD_FAILURE() << "scan " << int{key.scanCode} << " flags " << int{key.shiftFlags};
    } catch (const host::ProgramInterrupted& interrupted) {
      EXPECT_EQ(interrupted.exitStatus(), 130);
    }
  }
}

}  // namespace
}  // namespace quorvel::console
