/*
 * Checks how command lines turn into options, into requests for help or the version, or into
 * errors, and also the wording and width of the help text and the choice between terminal and
 * window. Accepted and refused command lines are tables of examples: a parameterised test runs
 * once per entry, passes its words through parse and examines the CommandLine that comes back. The
 * expected options are built from the defaults by small helpers that change just what an example
 * names. The other tests read the help constants and call chooseFrontEnd directly.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::app {
namespace {

CommandLine parse(std::vector<std::string_view> arguments) {
  return parseCommandLine(arguments);
}

// The other fields keep their defaults and the examples compare whole Options, so an option that
// also disturbed another field would fail.
Options withDrive(const char* folder) {
  Options options;
  options.driveC = folder;
  return options;
}
Options withPrinter(const char* printer) {
  Options options;
  options.printer = printer;
  return options;
}
// An example that leaves `aspect` out also checks that pixels stay square when no --aspect is
// given.
Options withDisplay(DisplayMode mode, PixelShape aspect = PixelShape::square) {
  Options options;
  options.display = mode;
  options.aspect = aspect;
  return options;
}

Options withSound(SoundMode mode) {
  Options options;
  options.sound = std::move(mode);
  return options;
}

struct Accepted {
  std::vector<std::string_view> arguments;
  CommandLine expected;
};

void printArguments(const std::vector<std::string_view>& arguments, std::ostream* out) {
  *out << "quorvel";
  for (const std::string_view argument : arguments) {
    *out << ' ' << argument;
  }
}

// GoogleTest finds this overload by argument-dependent lookup, so it must keep its name and stay
// in the namespace of Accepted. A failing example is then shown as the command line typed.
void PrintTo(const Accepted& example, std::ostream* out) {
  printArguments(example.arguments, out);
}

class AcceptsCommandLine : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptsCommandLine, AsItsOptions) {
  EXPECT_EQ(parse(GetParam().arguments), GetParam().expected);
}

// Values come as the next word or behind an equals sign. The repeated options pin that the last
// one wins: "--sound none --sound auto" gives the sound device. A help request replaces the
// options read before it.
INSTANTIATE_TEST_SUITE_P(
    Options, AcceptsCommandLine,
    testing::Values(Accepted{{}, Options{}}, Accepted{{"--drive-c", "/srv/c"}, withDrive("/srv/c")},
                    Accepted{{"--drive-c=dos"}, withDrive("dos")},
                    Accepted{{"--printer", "lp"}, withPrinter("lp")},
                    Accepted{{"--printer", "auto"}, Options{}},
                    Accepted{{"--printer", "lp:office"}, withPrinter("lp:office")},
                    Accepted{{"--printer=/dev/usb/lp0"}, withPrinter("/dev/usb/lp0")},
                    Accepted{{"--printer", "printout.prn"}, withPrinter("printout.prn")},
                    Accepted{{"--sound", "auto"}, withSound(SoundDevice{})},
                    Accepted{{"--sound", "none"}, withSound(NoSound{})},
                    Accepted{{"--sound=wav:out/quiz.wav"}, withSound(WavFile{"out/quiz.wav"})},
                    Accepted{{"--sound", "none", "--sound", "auto"}, withSound(SoundDevice{})},
                    Accepted{{"--display", "window"}, withDisplay(DisplayMode::window)},
                    Accepted{{"--display=terminal"}, withDisplay(DisplayMode::terminal)},
                    Accepted{{"--display", "window", "--display", "auto"},
                             withDisplay(DisplayMode::automatic)},
                    Accepted{{"--aspect", "4:3", "--display", "window"},
                             withDisplay(DisplayMode::window, PixelShape::monitor)},
                    Accepted{{"--aspect=1:1"}, withDisplay(DisplayMode::automatic)},
                    Accepted{{"--help"}, HelpRequest{}}, Accepted{{"-h"}, HelpRequest{}},
                    Accepted{{"--sound", "none", "--help"}, HelpRequest{}},
                    Accepted{{"--version"}, VersionRequest{}}));

struct Refused {
  std::vector<std::string_view> arguments;
  // The faulty word with its single quotes, as the message must show it.
  std::string_view named;
};

void PrintTo(const Refused& example, std::ostream* out) {
  printArguments(example.arguments, out);
}

class RefusesCommandLine : public testing::TestWithParam<Refused> {};

TEST_P(RefusesCommandLine, WithOneLineNamingTheFault) {
  const CommandLine result = parse(GetParam().arguments);
  const auto* error = std::get_if<UsageError>(&result);
  // The pointer is null when the line was accepted, so the test has to stop here before the
  // message is read.
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->message.starts_with("quorvel: ")) << error->message;
  EXPECT_NE(error->message.find(GetParam().named), std::string::npos) << error->message;
  EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
}

// A missing or empty value is reported under the option's name, without the equals sign:
// "--drive-c=" names '--drive-c'. A value that is present but unknown is named itself, as 'loud'
// is. "WAV:x" shows that the prefix is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusesCommandLine,
    testing::Values(Refused{{"--bogus"}, "'--bogus'"}, Refused{{"-x"}, "'-x'"},
                    Refused{{"--sound"}, "'--sound'"}, Refused{{"--drive-c"}, "'--drive-c'"},
                    Refused{{"--printer"}, "'--printer'"}, Refused{{"--sound", "loud"}, "'loud'"},
                    Refused{{"--sound", "wav:"}, "'wav:'"}, Refused{{"--sound=WAV:x"}, "'WAV:x'"},
                    Refused{{"--printer", "lp:"}, "'lp:'"}, Refused{{"--drive-c="}, "'--drive-c'"},
                    Refused{{"--help=yes"}, "'--help'"}, Refused{{"quiz"}, "'quiz'"},
                    Refused{{"--sound", "none", "extra"}, "'extra'"},
                    Refused{{"--display", "x11"}, "'x11'"}, Refused{{"--display"}, "'--display'"},
                    Refused{{"--aspect", "16:9"}, "'16:9'"}, Refused{{"--aspect="}, "'--aspect'"}));

TEST(Usage, NamesEveryOption) {
  for (const std::string_view option :
       {"--drive-c DIR", "--printer TARGET", "--sound MODE", "--display MODE", "--aspect SHAPE",
        "[--help]", "[--version]", "wav:FILE", "lp:QUEUE"}) {
    EXPECT_NE(kUsage.find(option), std::string_view::npos) << option;
  }
  EXPECT_NE(kHelpClosing.find("--version"), std::string_view::npos);
  EXPECT_EQ(Options{}.printer, "auto");
}

TEST(Usage, HelpFitsAnEightyColumnTerminal) {
  // Joined as one text, so that a line running across the seam of two parts would be measured at
  // its full length.
  const std::string help =
      std::string(kHelpIntroduction) + std::string(kUsage) + std::string(kHelpClosing);
  std::size_t lineStart = 0;
  int lines = 0;
  while (lineStart < help.size()) {
    const std::size_t lineEnd = help.find('\n', lineStart);
    // Without this stop, npos + 1 would wrap to 0 and the loop would start again from the first
    // line for ever.
    ASSERT_NE(lineEnd, std::string::npos) << "the help ends with a line end";
    EXPECT_LE(lineEnd - lineStart, 80u) << help.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    ++lines;
  }
  // Keeps the width check from passing on a help text with hardly any lines.
  EXPECT_GT(lines, 10);
}

TEST(Usage, FitsAnEightyColumnTerminal) {
  for (const std::string_view text : {kHelpIntroduction, kUsage, kHelpClosing}) {
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
      // 79 at most: a line that fills the last column makes some terminals add an empty one.
      EXPECT_LE(end - start, 79U) << text.substr(start, end - start);
    }
    // `start` stands behind the last line feed found, so it equals the size only when nothing
    // follows that line feed.
    EXPECT_EQ(start, text.size()) << "every line ends with a line feed";
  }
}

TEST(FrontEnd, AutoTakesTheTerminalThenTheWindowThenTheTerminalWithoutAMouse) {
  struct Case {
    DisplayMode mode;
    bool onTerminal;
    bool desktopAnswers;
    FrontEnd expected;
  };
  // An explicit mode wins over both circumstances: terminal without a terminal, window without a
  // desktop that answers. In automatic mode the desktop matters only when there is no terminal.
  const Case cases[] = {
      {DisplayMode::automatic, true, true, FrontEnd::terminal},
      {DisplayMode::automatic, true, false, FrontEnd::terminal},
      {DisplayMode::automatic, false, true, FrontEnd::window},
      {DisplayMode::automatic, false, false, FrontEnd::terminal},
      {DisplayMode::terminal, false, true, FrontEnd::terminal},
      {DisplayMode::window, true, false, FrontEnd::window},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(chooseFrontEnd(test.mode, test.onTerminal, test.desktopAnswers), test.expected)
        << "mode " << static_cast<int>(test.mode) << " terminal " << test.onTerminal << " desktop "
        << test.desktopAnswers;
  }
}

}  // namespace
}  // namespace quorvel::app
