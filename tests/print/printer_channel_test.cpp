/*
 * Checks how the printer channel breaks text into printed lines of 80 characters. Each table case
 * is a list of calls that is played into a channel on an in-memory printer; after finish, the
 * recorded bytes are split at CR LF and compared with the expected lines. A separate test makes
 * the printer fail partway, to show that the exception passes through the channel.
 */
#include "print/printer_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/memory_printer.h"
#include "print_fixture.h"

namespace quorvel::print {
namespace {

// One call on the channel: a text, or a line end when `text` is empty and `lineEnd` is set.
struct Call {
  std::string text;
  // A call may have both parts, in which case the text is printed first and the line end follows.
  bool lineEnd = false;
};

Call text(std::string value) {
  return Call{std::move(value), false};
}
Call line(std::string value) {
  return Call{std::move(value), true};
}
Call lineEnd() {
  return Call{{}, true};
}

struct ChannelCase {
  const char* name;
  std::vector<Call> calls;
  std::vector<std::string> printedLines;
};

std::string repeated(char character, std::size_t count) {
  return std::string(count, character);
}

class ChannelRules : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelRules, PrintsTheLinesThatTheRulesGive) {
  host::headless::MemoryPrinter printer;
  PrinterChannel channel(printer.beginJob());
  for (const Call& call : GetParam().calls) {
    // Text and line end go out as separate calls, so the cases test the wrapping of printText
    // together with an explicit lineEnd.
    if (!call.text.empty()) {
      channel.printText(call.text);
    }
    if (call.lineEnd) {
      channel.lineEnd();
    }
  }
  channel.finish();
  ASSERT_EQ(printer.jobs().size(), 1u);
  EXPECT_TRUE(printer.jobs()[0].finished);
  EXPECT_EQ(testing::crLfLines(printer.jobs()[0].bytes), GetParam().printedLines);
}

// Text that does not fit moves to a new line whole: 70 + 11 = 81 is too long, 70 + 10 = 80 still
// fits. At a line's start it is split instead, so 170 gives 80, 80 and 10. A full line is broken
// without being asked, so an explicit line end after 80 characters adds an empty line.
INSTANTIATE_TEST_SUITE_P(
    Channel, ChannelRules,
    ::testing::Values(ChannelCase{"LineEndIsCrLf", {line("abc")}, {"abc"}},
                      ChannelCase{"ExactlyEightyThenLineEndGivesEmptyLine",
                                  {line(repeated('x', 80)), line("next")},
                                  {repeated('x', 80), "", "next"}},
                      ChannelCase{"TextLongerThanRoomLeftStartsNewLine",
                                  {text(repeated('a', 70)), line(repeated('b', 11))},
                                  {repeated('a', 70), repeated('b', 11)}},
                      ChannelCase{"TextThatFillsTheRoomStaysOnTheLine",
                                  {text(repeated('a', 70)), text(repeated('b', 10)), line("c")},
                                  {repeated('a', 70) + repeated('b', 10), "c"}},
                      ChannelCase{"LineOf142TakesTwoPrintedLines",
                                  {line(repeated('q', 142))},
                                  {repeated('q', 80), repeated('q', 62)}},
                      ChannelCase{"LongTextAtLineStartIsSplitNotPushed",
                                  {text("ab"), lineEnd(), line(repeated('z', 170))},
                                  {"ab", repeated('z', 80), repeated('z', 80), repeated('z', 10)}},
                      ChannelCase{"SingleCharactersWrapAtEighty",
                                  {text("1"), text(repeated('2', 79)), text("3"), lineEnd()},
                                  {"1" + repeated('2', 79), "3"}},
                      ChannelCase{"ControlCodesTakeNoRoom",
                                  {line("\a" + repeated('k', 80))},
                                  {"\a" + repeated('k', 80), ""}},
                      ChannelCase{
                          "BytesGoOutUnchanged", {line("\xC4\xC4\xB3\xDA")}, {"\xC4\xC4\xB3\xDA"}}),
    testing::CaseName());

TEST(ChannelFailure, PrinterFailureReachesTheCaller) {
  host::headless::MemoryPrinter printer;
  // The first line of 60 characters and its line end stay below 100 bytes; the second line crosses
  // that point.
  printer.failAfter(100, host::PrinterFailureKind::deviceError);
  PrinterChannel channel(printer.beginJob());
  channel.printLine(repeated('a', 60));
  try {
    channel.printLine(repeated('b', 60));
    FAIL() << "the second line passes the failing point";
  } catch (const host::PrinterFailure& failure) {
    EXPECT_EQ(failure.kind(), host::PrinterFailureKind::deviceError);
  }
  // A job that broke off must not be marked as finished.
  EXPECT_FALSE(printer.jobs()[0].finished);
}

}  // namespace
}  // namespace quorvel::print
