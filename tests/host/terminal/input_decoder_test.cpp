/*
 * Checks how InputDecoder turns raw terminal bytes into key events, mouse events and suspend
 * requests. The table cases hand one whole string to a fresh decoder and compare the resulting
 * list exactly, so an empty list means that the bytes were swallowed. The standalone tests mostly
 * keep one decoder across several calls, because an unfinished sequence stays inside it until
 * further bytes or timeOut() settle it. feed() appends to the caller's vector, so a test clears it
 * before a second part.
 */
#include "host/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/keyboard/pc_keys.h"

namespace quorvel::host::terminal {

using keyboard::kBreakKey;
namespace shift = keyboard::shift;

namespace {

// The decoder is discarded without a timeOut(), so input still pending when the bytes run out is
// missing from the result.
std::vector<TerminalInput> decode(const std::string& bytes, DecoderSettings settings = {}) {
  InputDecoder decoder(settings);
  std::vector<TerminalInput> out;
  decoder.feed(bytes, out);
  return out;
}

KeyEvent key(std::uint8_t character, std::uint8_t scanCode, std::uint8_t flags = 0) {
  return KeyEvent{character, scanCode, flags};
}

// Passing flags replaces the default, so a cursor key with Ctrl must name kExtended again;
// function keys pass 0 because they are expected without it.
KeyEvent extended(std::uint8_t scanCode, std::uint8_t flags = shift::kExtended) {
  return KeyEvent{0, scanCode, flags};
}

// Row comes first here, but an SGR report sends the column first: 10;5 in the bytes is row 5,
// column 10.
MouseEvent mouse(MouseAction action, int row, int column) {
  return MouseEvent{action, row, column};
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<TerminalInput> expected;
};

void PrintTo(const Case& example, std::ostream* out) {
  *out << example.what;
}

class DecodesCompleteInput : public testing::TestWithParam<Case> {};

TEST_P(DecodesCompleteInput, IntoPcKeysAndLeftButtonReports) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().expected) << GetParam().what;
}

// The number after the semicolon is one plus a bit mask of Shift 1, Alt 2 and Ctrl 4, so 1;5D is
// Ctrl+Left and 1;3A is Alt+Up. A control byte inside a sequence breaks it off and is still
// decoded itself, as Ctrl+A is in the last case. Some literals are split in two because a hex
// escape would otherwise swallow the hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodesCompleteInput,
    testing::Values(
        Case{"small letter", "a", {key('a', 30)}},
        Case{"capital letter is shifted", "A", {key('A', 30, shift::kShift)}},
        Case{"digit", "1", {key('1', 2)}},
        Case{"shifted symbol shares its key", "!", {key('!', 2, shift::kShift)}},
        Case{"space", " ", {key(' ', 57)}}, Case{"tilde", "~", {key('~', 41, shift::kShift)}},
        Case{"Return is Enter", "\r", {key(13, 28)}},
        Case{"a line feed is Enter too", "\n", {key(13, 28)}},
        Case{"Return and line feed make one Enter", "\r\n", {key(13, 28)}},
        Case{"two Returns are two Enters", "\r\r", {key(13, 28), key(13, 28)}},
        Case{"DEL is Backspace", "\x7F", {key(8, 14)}},
        Case{"Ctrl+H is Backspace", "\b", {key(8, 14)}}, Case{"Tab", "\t", {key(9, 15)}},
        Case{"Ctrl+A", "\x01", {key(1, 30, shift::kCtrl)}},
        Case{"Ctrl+C is Ctrl+Break", "\x03", {kBreakKey}},
        Case{"Ctrl+backslash is Ctrl+Break", "\x1C", {kBreakKey}},
        Case{"Ctrl+Z suspends", "\x1A", {SuspendRequest{}}},
        Case{"cursor up", "\x1B[A", {extended(72)}},
        Case{"cursor up in application mode", "\x1BOA", {extended(72)}},
        Case{"cursor down", "\x1B[B", {extended(80)}},
        Case{"cursor right", "\x1B[C", {extended(77)}},
        Case{"cursor left", "\x1B[D", {extended(75)}},
        Case{"Ctrl+Left", "\x1B[1;5D", {extended(115, shift::kExtended | shift::kCtrl)}},
        Case{"Alt+Up", "\x1B[1;3A", {extended(152, shift::kExtended | shift::kAlt)}},
        Case{"Shift+Up keeps its code",
             "\x1B[1;2A",
             {extended(72, shift::kExtended | shift::kShift)}},
        Case{"Home", "\x1B[H", {extended(71)}}, Case{"Home as a number", "\x1B[1~", {extended(71)}},
        Case{"End", "\x1B[F", {extended(79)}}, Case{"End as a number", "\x1B[4~", {extended(79)}},
        Case{"Insert", "\x1B[2~", {extended(82)}}, Case{"Delete", "\x1B[3~", {extended(83)}},
        Case{"Ctrl+Delete", "\x1B[3;5~", {extended(147, shift::kExtended | shift::kCtrl)}},
        Case{"Page Up", "\x1B[5~", {extended(73)}}, Case{"Page Down", "\x1B[6~", {extended(81)}},
        Case{"F1", "\x1BOP", {extended(59, 0)}}, Case{"F4", "\x1BOS", {extended(62, 0)}},
        Case{"F1 of the Linux console", "\x1B[[A", {extended(59, 0)}},
        Case{"F1 of rxvt", "\x1B[11~", {extended(59, 0)}},
        Case{"F5", "\x1B[15~", {extended(63, 0)}},
        Case{"F6 after the gap", "\x1B[17~", {extended(64, 0)}},
        Case{"F10", "\x1B[21~", {extended(68, 0)}}, Case{"F11", "\x1B[23~", {extended(133, 0)}},
        Case{"F12", "\x1B[24~", {extended(134, 0)}},
        Case{"Shift+F1", "\x1B[1;2P", {extended(84, shift::kShift)}},
        Case{"Ctrl+F5", "\x1B[15;5~", {extended(98, shift::kCtrl)}},
        Case{"modifier inside SS3", "\x1BO5P", {extended(94, shift::kCtrl)}},
        Case{"Shift+Tab", "\x1B[Z", {key(0, 15, shift::kShift)}},
        Case{"keypad Enter", "\x1BOM", {key(13, 28)}},
        Case{"Alt+letter", "\x1Bx", {key(0, 45, shift::kAlt)}},
        Case{"Alt+digit has its own code",
             "\x1B"
             "1",
             {key(0, 120, shift::kAlt)}},
        Case{"Escape twice at once", "\x1B\x1B[A", {key(27, 1), extended(72)}},
        Case{"UTF-8 letter in code page 437", "\xC3\xA9", {key(130, 0)}},
        Case{"UTF-8 box drawing", "\xE2\x94\x80", {key(196, 0)}},
        Case{"character code page 437 lacks", "\xE2\x82\xAC", {}},
        Case{"broken UTF-8 is dropped",
             "\xC3"
             "a",
             {key('a', 30)}},
        Case{"a reply that is no key",
             "\x1B[?1;2c"
             "a",
             {key('a', 30)}},
        Case{"focus report", "\x1B[I", {}}, Case{"unknown number key", "\x1B[99~", {}},
        Case{"broken-off sequence", "\x1B[1\x01", {key(1, 30, shift::kCtrl)}}));

// The SGR button number adds 16 for Ctrl, 32 for motion and 64 for the wheel to the button itself,
// so 35 is motion (32) with no button (3). X10 sends button, column and row as single bytes raised
// by 32: 42 and 37 are column 10 and row 5, and button byte 67 is 32 + 35, again motion. One byte
// therefore ends at column 223, which the SGR case with column 300 goes past.
INSTANTIATE_TEST_SUITE_P(
    Mouse, DecodesCompleteInput,
    testing::Values(
        Case{"SGR left press", "\x1B[<0;10;5M", {mouse(MouseAction::press, 5, 10)}},
        Case{"SGR left release", "\x1B[<0;10;5m", {mouse(MouseAction::release, 5, 10)}},
        Case{"SGR press with Ctrl", "\x1B[<16;1;2M", {mouse(MouseAction::press, 2, 1)}},
        Case{"SGR motion without button", "\x1B[<35;3;4M", {mouse(MouseAction::motion, 4, 3)}},
        Case{"SGR drag", "\x1B[<32;3;4M", {mouse(MouseAction::motion, 4, 3)}},
        Case{"SGR beyond 223 columns", "\x1B[<0;300;5M", {mouse(MouseAction::press, 5, 300)}},
        Case{"SGR right button", "\x1B[<2;1;1M\x1B[<2;1;1m", {}},
        Case{"SGR middle button", "\x1B[<1;1;1M", {}},
        Case{"SGR wheel", "\x1B[<64;1;1M\x1B[<65;1;1M", {}},
        Case{"SGR extra button", "\x1B[<128;1;1M", {}},
        Case{"SGR report missing a number", "\x1B[<0;1M", {}},
        Case{"X10 left press",
             std::string("\x1B[M") + char(32) + char(42) + char(37),
             {mouse(MouseAction::press, 5, 10)}},
        Case{"X10 release",
             std::string("\x1B[M") + char(35) + char(42) + char(37),
             {mouse(MouseAction::release, 5, 10)}},
        Case{"X10 motion",
             std::string("\x1B[M") + char(67) + char(33) + char(33),
             {mouse(MouseAction::motion, 1, 1)}},
        Case{"X10 wheel", std::string("\x1B[M") + char(96) + char(33) + char(33), {}}));

// Between the 200~ and 201~ markers only the closing marker acts as a sequence. Control bytes such
// as Ctrl+C and the Escape itself vanish, and the rest counts as typed, so a pasted cursor-up
// arrives as the two keys [ and A.
INSTANTIATE_TEST_SUITE_P(
    Paste, DecodesCompleteInput,
    testing::Values(Case{"pasted text is typed text",
                         "\x1B[200~ab\r\n\x1B[201~",
                         {key('a', 30), key('b', 48), key(13, 28)}},
                    Case{"no interrupt, suspend or key sequence inside a paste",
                         "\x1B[200~\x03\x1A\x1B[A\x1B[<0;1;1Mx\x1B[201~",
                         {key('[', 26), key('A', 30, shift::kShift), key('[', 26),
                          key('<', 51, shift::kShift), key('0', 11), key(';', 39), key('1', 2),
                          key(';', 39), key('1', 2), key('M', 50, shift::kShift), key('x', 45)}},
                    Case{"after the paste, keys act again",
                         "\x1B[200~a\x1B[201~\x03",
                         {key('a', 30), kBreakKey}}));

// A lone Escape byte may be the key or the start of a sequence, so feed() holds it back. timeOut()
// settles it as the key; a [A arriving before that makes it cursor up.
TEST(InputDecoder, TellsEscapeFromASequenceByTime) {
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  decoder.feed("\x1B", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.incomplete());
  decoder.timeOut(out);
  EXPECT_EQ(out, std::vector<TerminalInput>{key(27, 1)});
  EXPECT_FALSE(decoder.incomplete());

  out.clear();
  decoder.feed("\x1B", out);
  decoder.feed("[A", out);
  EXPECT_EQ(out, std::vector<TerminalInput>{extended(72)});
}

// Escape and [ alone could also be Alt+[, so the delay turns them into that key. A longer prefix
// can only be a cut sequence: it is dropped, and the a that follows is not taken as its
// continuation.
TEST(InputDecoder, TimeOutMakesEscapeAndACharacterAltAndDropsACutSequence) {
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  decoder.feed("\x1B[", out);
  decoder.timeOut(out);
  EXPECT_EQ(out, std::vector<TerminalInput>{key(0, 26, shift::kAlt)});

  out.clear();
  decoder.feed("\x1B[<0;1", out);
  decoder.timeOut(out);
  decoder.feed("a", out);
  EXPECT_EQ(out, std::vector<TerminalInput>{key('a', 30)});
}

TEST(InputDecoder, JoinsReportsSplitAcrossReads) {
  // Feeding single bytes splits the mouse report, the two-byte UTF-8 letter and both paste markers
  // at every possible place. The first 201~ closes a paste that was never opened and must yield
  // nothing.
  const std::string bytes = "\x1B[<0;12;7M\xC3\xBC\x1B[201~\x1B[200~z\x1B[201~";
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  for (const char byte : bytes) {
    decoder.feed(std::string(1, byte), out);
  }
  EXPECT_EQ(out, (std::vector<TerminalInput>{mouse(MouseAction::press, 7, 12), key(129, 0),
                                             key('z', 44)}));
  EXPECT_FALSE(decoder.incomplete());
}

TEST(InputDecoder, DropsASequenceThatNeverEnds) {
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  decoder.feed("\x1B[" + std::string(40, '1'), out);
  EXPECT_TRUE(out.empty());
  // Its end may still come; once the escape delay has passed, the next key counts again.
  EXPECT_TRUE(decoder.incomplete());
  // Without this call the q could still be taken as the final byte of the pending sequence.
  decoder.timeOut(out);
  EXPECT_FALSE(decoder.incomplete());
  decoder.feed("q", out);
  EXPECT_EQ(out, std::vector<TerminalInput>{key('q', 16)});
}

// The surplus digits must not leak out as typed keys, and the closing M must still end the report,
// so that x is the first key to count. No timeOut() helps here, and one large read has to give the
// same result as single bytes.
TEST(InputDecoder, DropsAnOverlongMouseReportWholeHoweverTheReadsSplitIt) {
  const std::string report = "\x1B[<0;" + std::string(40, '1') + ";5M";
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  for (const char byte : report + "x") {
    decoder.feed(std::string(1, byte), out);
  }
  EXPECT_EQ(out, std::vector<TerminalInput>{key('x', 45)});
  EXPECT_EQ(decode(report + "x"), std::vector<TerminalInput>{key('x', 45)});
}

TEST(InputDecoder, FollowsThePlayersTerminalSettings) {
  // Interrupt switched off and suspend moved: Ctrl+C is just a control key then.
  const DecoderSettings settings{true, 0, 0x1C, 0x19};
  // With 0x19 as the suspend character, Ctrl+Y suspends and Ctrl+Z becomes an ordinary control key
  // with character 26.
  EXPECT_EQ(decode("\x03\x19\x1A", settings),
            (std::vector<TerminalInput>{key(3, 46, shift::kCtrl), SuspendRequest{},
                                        key(26, 44, shift::kCtrl)}));
}

TEST(InputDecoder, ReadsLatin1OutsideUtf8) {
  const DecoderSettings latin1{false, 0x03, 0x1C, 0x1A};
  // In Latin-1 each byte is a character of its own: E9 and FC map to 130 and 129 of code page 437,
  // while 80 is a control code there and yields nothing.
  EXPECT_EQ(decode("\xE9\xFC\x80", latin1), (std::vector<TerminalInput>{key(130, 0), key(129, 0)}));
}

TEST(InputDecoder, SurvivesNoiseAndLeavesNothingHangingAfterTheDelay) {
  // Random bytes, rich in the ones that start sequences, in reads of random length.
  std::mt19937 random(20261222);
  const std::string alphabet = "\x1B[<;M~Om0123456789\xC3\xA9\xE2\x94\x80\x03\r\n aZ";
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  for (int read = 0; read < 20000; ++read) {
    // Lengths run from 0 to 11, so empty reads are covered too; the fixed seed makes a failure
    // repeatable.
    std::string bytes(random() % 12, '\0');
    for (char& byte : bytes) {
      byte = random() % 4 == 0 ? static_cast<char>(random() % 256)
                               : alphabet[random() % alphabet.size()];
    }
    decoder.feed(bytes, out);
    if (random() % 8 == 0) {
      decoder.timeOut(out);
      EXPECT_FALSE(decoder.incomplete());
    }
  }
  // Rows and columns count from 1, so noise that forms a report with a coordinate of 0 must not
  // come out as a mouse event.
  for (const TerminalInput& input : out) {
    if (const auto* report = std::get_if<MouseEvent>(&input)) {
      EXPECT_GE(report->row, 1);
      EXPECT_GE(report->column, 1);
    }
  }
  EXPECT_FALSE(out.empty());
}

}  // namespace
}  // namespace quorvel::host::terminal
