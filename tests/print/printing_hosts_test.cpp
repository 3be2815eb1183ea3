#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fixture_bank.h"
#include "host/drive/folder_drive.h"
#include "host/printer/lp_printer.h"
#include "host/printer/path_printer.h"
#include "print/printing.h"
#include "print_fixture.h"

namespace quorvel::print {
namespace {

using testing::crLfLines;
using testing::fileText;

std::string padded(std::string text) {
  // Fills a text up to the 80 columns of a screen row. Taking the larger size keeps resize from
  // cutting a longer text, which would hide a mistake in it.
  text.resize(std::max<std::size_t>(text.size(), 80), ' ');
  return text;
}

const std::string kCopyFailedRow =
    padded(std::string(11, ' ') + "PRINTER ERROR - ONLY PRINTS ON LPT1");
const std::string kPrintoutPromptRow =
    padded("PRINTER ERROR - LPT1, printer not functioning PRESS ENTER ? Manager.");

// The printing steps on the real printer and drive backends.
class PrintingOnHosts : public ::testing::Test {
 protected:
  // Has to be called before printing() or printout(), since printing_ is empty until then and must
  // not be dereferenced.
  void usePrinter(std::unique_ptr<host::Printer> printer) {
    printer_ = std::move(printer);
    printing_.emplace(screen.console, bank, *printer_, drive);
  }
  Printing& printing() { return *printing_; }
  Printing::DialogEnd printout() {
    screen.host.type("p").enter();
    return printing().printDialog(command, record);
  }

  testing::ConsoleOnHeadless screen;
  // Must stay above bank, which is built from it.
  std::string bankText = testing::FixtureBank::itemText();
  bank::QuestionBank bank{bankText};
  testing::TemporaryFolder folder;
  host::drive::FolderDrive drive{folder.path() / "c"};
  std::string command;
  bank::QuestionRecord record;

 private:
  // Declared before printing_ so that it is destroyed after it, and the printer outlasts the
  // object that was given a reference to it.
  std::unique_ptr<host::Printer> printer_;
  std::optional<Printing> printing_;
};

TEST_F(PrintingOnHosts, CopyToAPathInAMissingFolderFailsUntilTheFolderIsThere) {
  const std::filesystem::path device = folder.path() / "usb" / "lp0";
  usePrinter(std::make_unique<host::printer::PathPrinter>(device));
  // The key is queued before the copy and must still be readable after it, so the failure handling
  // may not swallow it.
  screen.host.key('n');
  printing().copyScreen();
  EXPECT_EQ(screen.row(22), kCopyFailedRow);
  EXPECT_TRUE(screen.blankExcept({22}));
  EXPECT_EQ(screen.console.readKey(), "n");

  // The same printer object works once the folder exists, so the path has to be opened anew for
  // each job.
  std::filesystem::create_directory(device.parent_path());
  printing().copyScreen();
  EXPECT_EQ(crLfLines(fileText(device)).size(), 66u);
}

TEST_F(PrintingOnHosts, CopyToAFullDeviceIsHandledEveryTime) {
  usePrinter(std::make_unique<host::printer::PathPrinter>("/dev/full"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The failed copy leaves only the message on the screen, so each round writes the text again.
    screen.console.locate(1, 1);
    screen.console.printText("the answered question");
    screen.host.key(' ');
    printing().copyScreen();
    EXPECT_EQ(screen.row(22), kCopyFailedRow) << "attempt " << attempt;
    EXPECT_TRUE(screen.blankExcept({22}));
    EXPECT_EQ(screen.console.readKey(), " ");
  }
}

struct FailingPath {
  const char* name;
  // A function and not a path, because the temporary folder is known only once the test runs.
  std::function<std::filesystem::path(const std::filesystem::path&)> device;
};

class PrintoutOnFailingPath : public PrintingOnHosts,
                              public ::testing::WithParamInterface<FailingPath> {};

TEST_P(PrintoutOnFailingPath, PromptsOnRowTwentyThreeAndTheNextPrintoutIsHandledAgain) {
  usePrinter(std::make_unique<host::printer::PathPrinter>(GetParam().device(folder.path())));
  screen.host.type("p").enter();
  // After p and Enter the dialog meets the failure and asks for another key. None is queued, so
  // the host throws, and the screen stays as it was at the prompt.
  EXPECT_THROW(printing().printDialog(command, record), host::headless::ScriptExhausted);
  EXPECT_EQ(screen.row(23), kPrintoutPromptRow);

  // This Enter is queued ahead of the p and Enter that printout() adds, so the dialog now has
  // three keys where the call above ran out after two.
  screen.host.enter();
  EXPECT_EQ(printout(), Printing::DialogEnd::closingButtons);
  screen.host.enter();
  EXPECT_EQ(printout(), Printing::DialogEnd::closingButtons);
  EXPECT_EQ(screen.row(23), std::string(80, ' '));
  // Row 10 is where a successful printout reports that it is finished, so after a failure it has
  // to be blank.
  EXPECT_EQ(screen.row(10), std::string(80, ' '));
}

// The two paths fail at different steps: the missing folder when the job opens it, the full device
// when text is written.
INSTANTIATE_TEST_SUITE_P(Printout, PrintoutOnFailingPath,
                         ::testing::Values(FailingPath{"MissingFolder",
                                                       [](const std::filesystem::path& base) {
                                                         return base / "usb" / "lp0";
                                                       }},
                                           FailingPath{"FullDevice",
                                                       [](const std::filesystem::path&) {
                                                         return std::filesystem::path("/dev/full");
                                                       }}),
                         testing::CaseName());

TEST_F(PrintingOnHosts, PrintoutToAFileAppendsEachJob) {
  const std::filesystem::path file = folder.path() / "printout.txt";
  usePrinter(std::make_unique<host::printer::PathPrinter>(file));
  printout();
  const std::size_t oneJob = fileText(file).size();
  printout();
  const std::string text = fileText(file);
  // Stops the test on a wrong size, because substr would throw if the file were shorter than one
  // job.
  ASSERT_EQ(text.size(), 2 * oneJob);
  EXPECT_EQ(text.substr(oneJob), text.substr(0, oneJob));
  EXPECT_EQ(crLfLines(text.substr(0, oneJob)).size(), 3u * 10 + 65 + 1);
}

// lp played by a stand-in script, as the lp backend starts it.
class PrintingOnStandInLp : public PrintingOnHosts {
 protected:
  PrintingOnStandInLp() {
    std::filesystem::create_directory(folder.path() / "bin");
    if (const char* path = std::getenv("PATH")) {
      savedPath_ = path;
    }
    ::setenv("PATH", ((folder.path() / "bin").string() + ":" + savedPath_).c_str(), 1);
  }
  ~PrintingOnStandInLp() override { ::setenv("PATH", savedPath_.c_str(), 1); }

  // Each run keeps its input in a file of its own: input.1, input.2, ...
  void standInLp(int status) {
    // The script adds its line to the runs file first and then counts the lines, so the first run
    // writes input.1 and the second input.2.
    const std::filesystem::path script = folder.path() / "bin" / "lp";
    const std::string runs = (folder.path() / "runs").string();
    std::ofstream(script) << "#!/bin/sh\n"
                          << "echo run >> '" << runs << "'\n"
                          << "cat > '" << folder.path().string() << "/input.'$(wc -l < '" << runs
                          << "')\n"
                          << "exit " << status << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    usePrinter(std::make_unique<host::printer::LpPrinter>());
  }
  std::string input(int run) const {
    return fileText(folder.path() / ("input." + std::to_string(run)));
  }

 private:
  // This value stands when PATH is not set, and the destructor then leaves it in PATH.
  std::string savedPath_ = "/usr/bin:/bin";
};

TEST_F(PrintingOnStandInLp, CopyAndPrintoutAreOneJobEachWithLinesForBoxes) {
  standInLp(0);
  screen.console.locate(1, 1);
  screen.console.printText("\xDA\xC4\xC4\xBF");
  printing().copyScreen();
  EXPECT_EQ(printout(), Printing::DialogEnd::closingButtons);

  const std::vector<std::string> copy = crLfLines(input(1));
  ASSERT_EQ(copy.size(), 66u);
  // The four box codes each become one character of three bytes in UTF-8, so 4 + 76 still makes 80
  // columns although the line has more bytes.
  EXPECT_EQ(copy[0], "\u250C\u2500\u2500\u2510" + std::string(76, ' '));
  EXPECT_EQ(crLfLines(input(2)).size(), 3u * 10 + 65 + 1);
  EXPECT_EQ(screen.row(10), padded("Print job finished -  check the printer."));
}

TEST_F(PrintingOnStandInLp, LpThatFailsRunsTheHandlers) {
  standInLp(1);
  // Escape is queued for the copy's failure and, like other keys, must be left for the next
  // reader.
  screen.host.escape();
  printing().copyScreen();
  EXPECT_EQ(screen.row(22), kCopyFailedRow);
  EXPECT_EQ(screen.console.readKey(), "\x1b");

  screen.host.type("p").enter();
  EXPECT_THROW(printing().printDialog(command, record), host::headless::ScriptExhausted);
  EXPECT_EQ(screen.row(23), kPrintoutPromptRow);
}

}  // namespace
}  // namespace quorvel::print
