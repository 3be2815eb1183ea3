/*
 * Checks the print dialog, the printout, the export to a file and the screen copy through a
 * scripted console, a printer in memory and a drive in a temporary folder. Input is queued before
 * the call that reads it; when the script runs out, ScriptExhausted stops the call at its prompt
 * and leaves the screen there for the checks. PrintingTest holds the shared parts, and the classes
 * derived from it add parameters or a filled screen. Failures come from outside: a printer told to
 * stop, a file where a folder belongs, or a file size limit.
 */
#include "print/printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture_bank.h"
#include "host/drive/folder_drive.h"
#include "host/headless/memory_printer.h"
#include "print_fixture.h"
#include "support/file_size_limit.h"
#include "ui/mouse.h"
#include "ui/pc_services.h"

namespace quorvel::print {
namespace {

using testing::crLfLines;
using testing::FixtureBank;
using testing::withFileSizeLimit;

// Fills up to `width` with blanks and leaves longer text whole, since the size is the greater of
// the two. A screen row reads back as 80 characters, blanks included.
std::string padded(std::string text, std::size_t width = 80) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// Drive c: in a folder, counting how often a file is opened.
class CountingDrive : public host::Drive {
 public:
  explicit CountingDrive(const std::filesystem::path& root) : folder_(root) {}
  std::unique_ptr<host::OutputFile> openForOutput(std::string_view dosPath) override {
    // Counted before the attempt, so an opening that fails counts as well; the tests tell one
    // attempt from two by this number.
    ++openings;
    return folder_.openForOutput(dosPath);
  }
  void makeDirectory(std::string_view dosPath) override { folder_.makeDirectory(dosPath); }
  std::filesystem::path hostPath(std::string_view dosPath) const override {
    return folder_.hostPath(dosPath);
  }
  int openings = 0;

 private:
  host::drive::FolderDrive folder_;
};

// The order of the members matters: they are built from top to bottom, and `bank` needs
// `bankText`, `drive` needs `folder`, and `printing` needs the screen, bank, printer and drive
// above it. Destruction runs the other way, so `printing` goes before the parts it was given.
class PrintingTest : public ::testing::Test {
 protected:
  // The answer goes into the script first because the dialog takes its input from there during the
  // call. Keys a test queued earlier are read before it.
  Printing::DialogEnd answerDialog(std::string_view typed) {
    screen.host.type(typed).enter();
    return printing.printDialog(command, record);
  }
  std::filesystem::path driveFolder() const { return folder.path() / "c"; }
  std::filesystem::path exportFile() const { return driveFolder() / "temp" / "quorvel.txt"; }
  std::vector<std::string> printedLines(std::size_t job = 0) const {
    return crLfLines(printer.jobs().at(job).bytes);
  }

  testing::ConsoleOnHeadless screen;
  std::string bankText = FixtureBank::itemText();
  bank::QuestionBank bank{bankText};
  host::headless::MemoryPrinter printer;
  testing::TemporaryFolder folder;
  CountingDrive drive{folder.path() / "c"};
  Printing printing{screen.console, bank, printer, drive};
  // The dialog leaves its results in these two: the answer without outer blanks, and the last
  // record read.
  std::string command;
  bank::QuestionRecord record;
};

// The dialog.

struct DialogCase {
  const char* name;
  const char* typed;
  const char* command;
  Printing::DialogEnd end;
  std::size_t printJobs;
  bool exported;
};

class PrintDialogAnswers : public PrintingTest, public ::testing::WithParamInterface<DialogCase> {};

// A small f exports and a small q ends the program; the other answers in the table print, among
// them an empty one and a capital F or Q.
TEST_P(PrintDialogAnswers, ChooseExactlyAndCaseSensitively) {
  const DialogCase& answer = GetParam();
  EXPECT_EQ(answerDialog(answer.typed), answer.end);
  EXPECT_EQ(command, answer.command);
  EXPECT_EQ(printer.jobs().size(), answer.printJobs);
  EXPECT_EQ(std::filesystem::exists(exportFile()), answer.exported);
  EXPECT_EQ(printing.exportedFile().has_value(), answer.exported);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, PrintDialogAnswers,
    ::testing::Values(
        DialogCase{"f", "f", "f", Printing::DialogEnd::closingButtons, 0, true},
        DialogCase{"fWithBlanks", "  f  ", "f", Printing::DialogEnd::closingButtons, 0, true},
        DialogCase{"q", "q", "q", Printing::DialogEnd::endProgram, 0, false},
        DialogCase{"p", "p", "p", Printing::DialogEnd::closingButtons, 1, false},
        DialogCase{"upperP", "P", "P", Printing::DialogEnd::closingButtons, 1, false},
        DialogCase{"upperF", "F", "F", Printing::DialogEnd::closingButtons, 1, false},
        DialogCase{"upperQ", "Q", "Q", Printing::DialogEnd::closingButtons, 1, false},
        DialogCase{"empty", "", "", Printing::DialogEnd::closingButtons, 1, false},
        DialogCase{"other", "export", "export", Printing::DialogEnd::closingButtons, 1, false}),
    testing::CaseName());

TEST_F(PrintingTest, DialogAsksOnRowsTwoAndThreeOfAClearedScreen) {
  screen.console.locate(5, 1);
  screen.console.printLine("left from the closing screen");
  EXPECT_THROW(printing.printDialog(command, record), host::headless::ScriptExhausted);
  EXPECT_EQ(screen.row(2), padded("Print to printer p, or"));
  EXPECT_EQ(screen.row(3), padded("to c:\\temp\\quorvel.txt file f,? "));
  EXPECT_TRUE(screen.blankExcept({2, 3}));
}

// Nothing scrolls there, so the prompt comes again below the message, as on the PC.
TEST_F(PrintingTest, DialogAsksAgainBelowALineWithAComma) {
  // Queued ahead of the f that answerDialog adds. The comma makes the whole line invalid, so its p
  // prints nothing.
  screen.host.type("p,f").enter();
  EXPECT_EQ(answerDialog("f"), Printing::DialogEnd::closingButtons);
  EXPECT_EQ(command, "f");
  EXPECT_EQ(screen.row(3), padded("to c:\\temp\\quorvel.txt file f,? p,f"));
  EXPECT_EQ(screen.row(4), padded("Redo from start"));
  EXPECT_EQ(screen.row(5), padded("to c:\\temp\\quorvel.txt file f,? f"));
  EXPECT_TRUE(printer.jobs().empty());
  EXPECT_TRUE(printing.exportedFile().has_value());
}

// The printout.

TEST_F(PrintingTest, PrintoutTakesTenLinesPerRecordThenEmptyLinesAndTheTitle) {
  // The question cycle has moved the bank on; the printout starts from the front all the same.
  bank.rewindBank();
  // The bank text opens with sixteen glyph numbers, which have to be read before the first record
  // can be.
  for (int number = 0; number < 16; ++number) {
    bank.readNextNumber();
  }
  bank.readNextRecord();
  bank.readNextRecord();

  ASSERT_EQ(answerDialog("p"), Printing::DialogEnd::closingButtons);
  ASSERT_EQ(printer.jobs().size(), 1u);
  EXPECT_TRUE(printer.jobs()[0].finished);
  const std::vector<std::string> lines = printedLines();
  ASSERT_EQ(lines.size(), 3u * 10 + 65 + 1);

  // A text shorter than 100 characters is filled to 100, and lines break at 80: " 1. " and the
  // question make 104, so 80 and 24; the explanation gives 80 and 20. That keeps a short record at
  // ten lines, like a long one.
  const std::vector<std::string> first(lines.begin(), lines.begin() + 10);
  EXPECT_EQ(first, (std::vector<std::string>{padded(" 1. Which is heavier?"), std::string(24, ' '),
                                             "   a. a ton of bricks", "   b. a ton of feathers",
                                             "   c. both the same", "   d. neither, really",
                                             "Answer c", padded("A ton is a ton."),
                                             std::string(20, ' '), std::string(kRuleLine)}));

  const std::string question = FixtureBank::longQuestion();
  // The prefix takes 5 of the 80 columns, so 75 characters of the question fit and the other 45 go
  // to the next line.
  EXPECT_EQ(lines[10], " 20. " + question.substr(0, 75));
  EXPECT_EQ(lines[11], question.substr(75));
  EXPECT_EQ(lines[16], "Answer d");
  EXPECT_EQ(lines[17], FixtureBank::longExplanation().substr(0, 80));
  EXPECT_EQ(lines[18], FixtureBank::longExplanation().substr(80));

  EXPECT_EQ(lines[20], padded(" 20. Second twenty?"));
  EXPECT_EQ(lines[27], padded(" Leading blank."));
  EXPECT_EQ(lines[29], kRuleLine);
  EXPECT_TRUE(std::all_of(lines.begin() + 30, lines.begin() + 95,
                          [](const std::string& line) { return line.empty(); }));
  EXPECT_EQ(lines[95], kTitleLine);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(kTitleLine)), 1);

  EXPECT_EQ(screen.row(10), padded("Print job finished -  check the printer."));
  // Reading stops at the record numbered -99 that closes the bank, and the caller's record keeps
  // it.
  EXPECT_EQ(record.number, bank::kSentinelNumber);
}

TEST_F(PrintingTest, EveryPrintoutIsOneJobFromQuestionOne) {
  answerDialog("p");
  answerDialog("p");
  ASSERT_EQ(printer.jobs().size(), 2u);
  EXPECT_EQ(printer.jobs()[1].bytes, printer.jobs()[0].bytes);
  EXPECT_TRUE(printer.jobs()[0].bytes.starts_with(" 1. Which is heavier?"));
}

struct FailurePoint {
  const char* name;
  // How much the printer accepts before it fails. With 0 it refuses the first byte; 300 stops in
  // record 1, whose first eight lines take 292 bytes with their line ends.
  std::size_t bytesTaken;
};

class PrintoutFailure : public PrintingTest, public ::testing::WithParamInterface<FailurePoint> {};

TEST_P(PrintoutFailure, PromptsOnRowTwentyThreeThenWipesIt) {
  printer.failAfter(GetParam().bytesTaken);
  screen.host.type("p").enter();
  // No Enter yet: the prompt is waiting.
  EXPECT_THROW(printing.printDialog(command, record), host::headless::ScriptExhausted);
  const std::string message =
      "PRINTER ERROR - LPT1, printer not functioning - Check Print Manager.";
  // The prompt is written over the message from column 47: its 14 characters replace "- Check
  // Print " and leave "Manager." at column 61, where the cursor then waits.
  EXPECT_EQ(screen.row(23), padded(message.substr(0, 46) + "PRESS ENTER ? " + "Manager."));
  EXPECT_EQ(screen.console.cursorRow(), 23);
  EXPECT_EQ(screen.console.cursorColumn(), 61);
  EXPECT_TRUE(screen.blankExcept({2, 3, 23}));
}

TEST_P(PrintoutFailure, GoesBackToTheClosingButtonsAndALaterPrintoutStartsAfresh) {
  printer.failAfter(GetParam().bytesTaken);
  screen.host.type("p").enter().type("ok").enter();
  EXPECT_EQ(printing.printDialog(command, record), Printing::DialogEnd::closingButtons);
  EXPECT_EQ(screen.row(23), std::string(80, ' '));
  EXPECT_EQ(screen.row(10), std::string(80, ' ')) << "no success message";
  // Holds for a job cut short and for no job at all, so either outcome of the failure passes.
  EXPECT_TRUE(std::none_of(printer.jobs().begin(), printer.jobs().end(),
                           [](const auto& job) { return job.finished; }));

  printer.stopFailing();
  EXPECT_EQ(answerDialog("p"), Printing::DialogEnd::closingButtons);
  ASSERT_FALSE(printer.jobs().empty());
  EXPECT_TRUE(printer.jobs().back().finished);
  EXPECT_TRUE(printer.jobs().back().bytes.starts_with(" 1. Which is heavier?"));
}

INSTANTIATE_TEST_SUITE_P(Printout, PrintoutFailure,
                         ::testing::Values(FailurePoint{"AtTheStart", 0},
                                           FailurePoint{"PartWay", 300}),
                         testing::CaseName());

// The export.

std::string expectedExport() {
  // Unlike the printout, the export puts the title first, adds no filling blanks and breaks no
  // long text. The closing record's number is written too, hence the last line "-99 " with its
  // blank.
  const std::string rule(kRuleLine);
  return std::string(kTitleLine) + "\r\n" + rule + "\r\n" +
         " 1  Which is heavier?\r\n"
         "    a.a ton of bricks\r\n"
         "    b.a ton of feathers\r\n"
         "    c.both the same\r\n"
         "    d.neither, really\r\n"
         "Answer c\r\n"
         "A ton is a ton.\r\n" +
         rule + "\r\n" + " 20  " + FixtureBank::longQuestion() + "\r\n" +
         "    a.one\r\n"
         "    b.two\r\n"
         "    c.three\r\n"
         "    d.four\r\n"
         "Answer d\r\n" +
         FixtureBank::longExplanation() + "\r\n" + rule + "\r\n" +
         " 20  Second twenty?\r\n"
         "    a.yes\r\n"
         "    b.no\r\n"
         "    c.maybe\r\n"
         "    d.never\r\n"
         "Answer a\r\n"
         " Leading blank.\r\n" +
         rule + "\r\n" + "-99 \r\n";
}

TEST_F(PrintingTest, ExportWritesTheRecordsAsTheyAreRead) {
  std::filesystem::create_directories(driveFolder() / "temp");
  ASSERT_EQ(answerDialog("f"), Printing::DialogEnd::closingButtons);
  EXPECT_EQ(testing::fileText(exportFile()), expectedExport());
  // Title and rule, then eight lines a record (question, four choices, answer, explanation, rule),
  // then the line with -99: 27.
  EXPECT_EQ(crLfLines(testing::fileText(exportFile())).size(), 2u + 3 * 8 + 1);
  EXPECT_EQ(screen.row(10), padded("Printed to file sucessfully (look under c:\\temp)."));
  EXPECT_EQ(printing.exportedFile(), exportFile());
  EXPECT_EQ(record.number, bank::kSentinelNumber);
  EXPECT_EQ(drive.openings, 1);
}

TEST_F(PrintingTest, ExportEmptiesTheFileItFinds) {
  std::filesystem::create_directories(driveFolder() / "temp");
  // Far longer than the export, so any old bytes left in the file would show. The second export
  // must replace the first in the same way, not add to it.
  std::ofstream(exportFile()) << std::string(50'000, 'x');
  answerDialog("f");
  answerDialog("f");
  EXPECT_EQ(testing::fileText(exportFile()), expectedExport());
}

struct PresentFolder {
  const char* name;
  const char* folder;
};

class MissingFolders : public PrintingTest, public ::testing::WithParamInterface<PresentFolder> {};

TEST_P(MissingFolders, AreMadeOnceAndTheExportCompletes) {
  std::filesystem::create_directories(folder.path() / GetParam().folder);
  ASSERT_EQ(answerDialog("f"), Printing::DialogEnd::closingButtons);
  EXPECT_EQ(testing::fileText(exportFile()), expectedExport());
  EXPECT_EQ(screen.row(10), padded("Printed to file sucessfully (look under c:\\temp)."));
  // The first opening fails for want of the folder; the second follows once the folders are made.
  EXPECT_EQ(drive.openings, 2);
}

// Present beforehand: the parent of drive c: (so drive c: too is missing), or drive c: itself.
INSTANTIATE_TEST_SUITE_P(Export, MissingFolders,
                         ::testing::Values(PresentFolder{"DriveMissing", "."},
                                           PresentFolder{"TempMissing", "c"}),
                         testing::CaseName());

TEST_F(PrintingTest, DriveThatCannotBeMadeEndsInTheSecondStagePrompt) {
  // A plain file named c takes the place of the drive's folder, so neither the folder nor anything
  // in it can be made.
  std::ofstream(driveFolder()) << "in the way";
  screen.host.type("f").enter();
  EXPECT_THROW(printing.printDialog(command, record), host::headless::ScriptExhausted);
  EXPECT_EQ(screen.row(23), padded("Cant make or find directory c:\\temp? "));
  // This prompt stands on a cleared screen: rows 2 and 3 of the dialog are gone, unlike after a
  // printer failure.
  EXPECT_TRUE(screen.blankExcept({23}));

  // A later export fails again and is handled the same way, then back to the closing buttons.
  screen.host.type("f").enter().type("x").enter();
  EXPECT_EQ(printing.printDialog(command, record), Printing::DialogEnd::closingButtons);
  EXPECT_TRUE(screen.blankExcept({23}));
  EXPECT_EQ(testing::fileText(driveFolder()), "in the way");
  EXPECT_FALSE(printing.exportedFile());
}

TEST_F(PrintingTest, ExportOverTheFileSizeLimitFailsAndLeavesTheEarlierExportWhole) {
  std::filesystem::create_directories(driveFolder() / "temp");
  ASSERT_EQ(answerDialog("f"), Printing::DialogEnd::closingButtons);
  const std::string earlier = testing::fileText(exportFile());

  // Half the earlier size cannot hold the same export again. The count of 2 openings takes in the
  // earlier export's one, so this export opens a file on the drive just once, and its second
  // attempt is refused before it gets there.
  const int ended = withFileSizeLimit(earlier.size() / 2, [&] {
    screen.host.type("f").enter().enter();
    // Both stages fail: the file left open makes the second opening fail.
    return printing.printDialog(command, record) == Printing::DialogEnd::closingButtons &&
           screen.row(23) == padded("Cant make or find directory c:\\temp? ") &&
           screen.blankExcept({23}) && drive.openings == 2 && !printing.exportedFile();
  });
  EXPECT_EQ(ended, 0) << "the failure goes to the export's handler, not a signal";
  EXPECT_EQ(testing::fileText(exportFile()), earlier);
  // No partly written file may stay beside the export.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(driveFolder() / "temp")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"quorvel.txt"});
}

TEST_F(PrintingTest, OnlyASuccessfulLastExportTellsWhereTheQuestionsWent) {
  std::filesystem::create_directories(driveFolder() / "temp");
  ASSERT_EQ(answerDialog("f"), Printing::DialogEnd::closingButtons);
  // Checked first so that the empty value at the end can only come from the failed export clearing
  // it.
  ASSERT_EQ(printing.exportedFile(), exportFile());
  // The folder gone and a file in its way: both stages fail.
  std::filesystem::remove_all(driveFolder());
  std::ofstream(driveFolder()) << "in the way";
  screen.host.type("f").enter().enter();
  ASSERT_EQ(printing.printDialog(command, record), Printing::DialogEnd::closingButtons);
  EXPECT_FALSE(printing.exportedFile());
}

// The screen copy.

// Row 1 holds box drawing; every row differs from its neighbours.
std::string screenRowText(int row) {
  std::string text;
  for (int column = 0; column < 80; ++column) {
    // The characters run from '!' to 'z' without a blank, and the start moves by 7 from row to
    // row: row 2 begins 14 after '!', at '/'. A missing or swapped row thus shows.
    text += static_cast<char>('!' + (row * 7 + column) % 90);
  }
  if (row == 1) {
    text.replace(0, 3, "\xC9\xCD\xBB");
  }
  return text;
}

class CopyTest : public PrintingTest {
 protected:
  void fillScreen() {
    // Row 24 is filled as well, to show that the copy leaves it out. Placing the cursor for each
    // row keeps the text in place after a full 80 columns.
    for (int row = 1; row <= 24; ++row) {
      screen.console.locate(row, 1);
      screen.console.printText(screenRowText(row));
    }
  }
};

TEST_F(CopyTest, PrintsRowsOneToTwentyThreeThenFortyThreeEmptyLines) {
  fillScreen();
  const host::ScreenCells before = screen.console.cells();
  printing.copyScreen();
  ASSERT_EQ(printer.jobs().size(), 1u);
  EXPECT_TRUE(printer.jobs()[0].finished);
  const std::vector<std::string> lines = printedLines();
  ASSERT_EQ(lines.size(), 66u);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(lines[static_cast<std::size_t>(row - 1)], screenRowText(row)) << "row " << row;
  }
  EXPECT_TRUE(std::all_of(lines.begin() + 23, lines.end(),
                          [](const std::string& line) { return line.empty(); }));
  EXPECT_TRUE(screen.console.cells() == before) << "the copy leaves the screen as it was";
}

TEST_F(CopyTest, CellUnderThePointerIsCopiedAsTheCharacterBeneathIt) {
  ui::PcServices services(true);
  ui::Mouse mouse(services);
  // The services take mouse events from the pump and draw the pointer as a layer over the
  // console's cells. The scripted motion is taken in by waitForInput, which must therefore run
  // before the composed frame is checked.
  screen.pump.setMouseSink(services);
  screen.pump.addLayer(services);
  ASSERT_TRUE(mouse.mouseReset());
  mouse.setTextPointer();
  mouse.mouseShow();
  screen.host.motion(5, 10);
  screen.pump.waitForInput();
  fillScreen();
  // Makes sure the pointer really covers the cell in the composed frame; otherwise the copy would
  // match without testing anything.
  ASSERT_EQ(screen.pump.composeFrame().screen.at(5, 10).character, host::kPointerCharacter);

  printing.copyScreen();
  EXPECT_EQ(printedLines().at(4), screenRowText(5));
}

class CopyFailure : public CopyTest, public ::testing::WithParamInterface<FailurePoint> {};

TEST_P(CopyFailure, WaitsForAKeyUnderTheMessageAndClickNext) {
  fillScreen();
  printer.failAfter(GetParam().bytesTaken);
  // No key is queued, so the wait under the message throws and both lines are still there to be
  // checked.
  EXPECT_THROW(printing.copyScreen(), host::headless::ScriptExhausted);
  EXPECT_EQ(screen.row(22), padded(std::string(11, ' ') + "PRINTER ERROR - ONLY PRINTS ON LPT1"));
  EXPECT_EQ(screen.row(23), padded(std::string(11, ' ') + "CLICK NEXT "));
  EXPECT_EQ(screen.console.cells().at(22, 12).foreground, 15);
  EXPECT_TRUE(screen.blankExcept({22, 23}));
}

TEST_P(CopyFailure, LeavesTheKeyWaitingAndOnlyTheMessageOnScreen) {
  fillScreen();
  printer.failAfter(GetParam().bytesTaken);
  // The key ends the wait without being taken: the copy wipes row 23, and readKey still finds the
  // escape afterwards.
  screen.host.escape();
  printing.copyScreen();
  EXPECT_EQ(screen.row(22), padded(std::string(11, ' ') + "PRINTER ERROR - ONLY PRINTS ON LPT1"));
  EXPECT_TRUE(screen.blankExcept({22}));
  EXPECT_EQ(screen.console.foreground(), 15) << "the colour stays in force for the next steps";
  EXPECT_EQ(screen.console.readKey(), "\x1b");

  // The failure is over: the next copy prints.
  printer.stopFailing();
  printing.copyScreen();
  EXPECT_TRUE(printer.jobs().back().finished);
  EXPECT_EQ(crLfLines(printer.jobs().back().bytes).size(), 66u);
}

// Screen rows take 82 bytes with their line ends, so six take 492 and 500 stops in the seventh.
INSTANTIATE_TEST_SUITE_P(Copy, CopyFailure,
                         ::testing::Values(FailurePoint{"AtTheStart", 0},
                                           FailurePoint{"PartWay", 500}),
                         testing::CaseName());

}  // namespace
}  // namespace quorvel::print
