/*
 * Checks what the print dialog sends to the printer and to the export file when it works on the
 * bank built into the program. The fixture reads that bank once beforehand, and the tests compare
 * the output with the records it collected. Typing "p" adds a job to the in-memory printer, while
 * "f" writes a file under the temporary folder. Both layouts give a record a fixed number of
 * lines, so its place in the output follows from its index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/drive/folder_drive.h"
#include "host/headless/memory_printer.h"
#include "print/printing.h"
#include "print_fixture.h"

namespace quorvel::print {
namespace {

using testing::crLfLines;

constexpr std::size_t kRecords = 89;

std::string filled(std::string text) {
  // Taking the larger size keeps a text of over 100 characters whole, where a plain resize to 100
  // would cut it.
  text.resize(std::max<std::size_t>(text.size(), 100), ' ');
  return text;
}

// The printout and the export of the bank built into the program.
class RealBank : public ::testing::Test {
 protected:
  RealBank() {
    // A reader apart from the member bank, so that collecting the expected records does not move
    // the bank handed to printing.
    bank::QuestionBank reader;
    // Sixteen numbers come before the first record and have to be read off first.
    for (int number = 0; number < 16; ++number) {
      reader.readNextNumber();
    }
    // The sentinel ends the loop without being stored, so records holds questions only.
    for (bank::QuestionRecord next = reader.readNextRecord(); next.number != bank::kSentinelNumber;
         next = reader.readNextRecord()) {
      records.push_back(next);
    }
  }

  Printing::DialogEnd answerDialog(std::string_view typed) {
    // The keys are scripted before the call because the dialog takes its input while it runs.
    screen.host.type(typed).enter();
    return printing.printDialog(command, record);
  }
  std::vector<std::string> exportedLines() const {
    return crLfLines(testing::fileText(folder.path() / "c" / "temp" / "quorvel.txt"));
  }

  std::vector<bank::QuestionRecord> records;
  testing::ConsoleOnHeadless screen;
  bank::QuestionBank bank;
  host::headless::MemoryPrinter printer;
  testing::TemporaryFolder folder;
  host::drive::FolderDrive drive{folder.path() / "c"};
  // Members are initialised in the order declared: folder must stay above drive, and everything
  // printing is built from above printing.
  Printing printing{screen.console, bank, printer, drive};
  std::string command;
  bank::QuestionRecord record;
};

TEST_F(RealBank, PrintoutIsTenLinesPerRecordThenTheEmptyLinesAndTheTitle) {
  ASSERT_EQ(records.size(), kRecords);
  answerDialog("p");
  ASSERT_EQ(printer.jobs().size(), 1u);
  const std::vector<std::string> lines = crLfLines(printer.jobs()[0].bytes);
  // 89 records of 10 lines make 890; 65 empty lines and the title bring that to 956.
  ASSERT_EQ(lines.size(), 956u);

  // The prefix takes 4 of the 80 columns, which leaves 76 for the question.
  EXPECT_EQ(lines[0], " 1. " + filled(records[0].question).substr(0, 76));
  EXPECT_EQ(lines[2], "   a. " + records[0].answerTexts[0]);
  for (std::size_t index = 0; index < kRecords; ++index) {
    const bank::QuestionRecord& stored = records[index];
    const std::size_t first = index * 10;
    // Filled to 100 characters, question and explanation each run over into a second line.
    EXPECT_EQ(lines[first].size(), 80u) << "record " << index + 1;
    // Joined again, the two lines must give the whole padded text, so wrapping may neither drop
    // nor repeat a character.
    EXPECT_EQ(lines[first] + lines[first + 1],
              " " + std::to_string(stored.number) + ". " + filled(stored.question));
    EXPECT_EQ(lines[first + 6], "Answer " + stored.answerLetter);
    EXPECT_EQ(lines[first + 7].size(), 80u) << "record " << index + 1;
    EXPECT_EQ(lines[first + 7] + lines[first + 8], filled(stored.explanation));
    EXPECT_EQ(lines[first + 9], kRuleLine) << "record " << index + 1;
  }
  EXPECT_TRUE(std::all_of(lines.begin() + 890, lines.begin() + 955,
                          [](const std::string& line) { return line.empty(); }));
  EXPECT_EQ(lines[955], kTitleLine);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(kTitleLine)), 1);
}

TEST_F(RealBank, ExportIsTheTitleTheRuleEightLinesPerRecordAndTheSentinel) {
  answerDialog("f");
  const std::vector<std::string> lines = exportedLines();
  // Two heading lines, 89 times 8 record lines and the sentinel's line: 2 + 712 + 1 = 715.
  ASSERT_EQ(lines.size(), 715u);
  EXPECT_EQ(lines[0], kTitleLine);
  EXPECT_EQ(lines[1], kRuleLine);
  EXPECT_EQ(lines[2], " 1  " + records[0].question);
  EXPECT_EQ(lines[3], "    a." + records[0].answerTexts[0]);
  EXPECT_EQ(lines[6], "    d." + records[0].answerTexts[3]);
  EXPECT_EQ(lines[7], "Answer " + records[0].answerLetter);
  EXPECT_EQ(lines[8], records[0].explanation);
  EXPECT_EQ(lines[9], kRuleLine);
  // Golden data: the stored bank's 89 records make 715 lines, the sentinel's number last.
  EXPECT_EQ(lines[714], "-99 ");
}

TEST_F(RealBank, BothRecordsNumberedTwentyGoOutAsTwenty) {
  ASSERT_EQ(records[19].number, 20);
  ASSERT_EQ(records[20].number, 20);
  answerDialog("p");
  answerDialog("f");
  const std::vector<std::string> printed = crLfLines(printer.jobs().at(0).bytes);
  const std::vector<std::string> exported = exportedLines();
  for (const std::size_t index : {std::size_t{19}, std::size_t{20}}) {
    // Only the start is compared, since a printed question can run over into the next line; the
    // export keeps it on one.
    EXPECT_TRUE(printed[index * 10].starts_with(" 20. " + records[index].question.substr(0, 20)));
    EXPECT_EQ(exported[2 + index * 8], " 20  " + records[index].question);
  }
  EXPECT_EQ(exported[2 + 20 * 8 + 6], records[20].explanation);
  EXPECT_EQ(exported[2 + 20 * 8 + 6].front(), ' ') << "the leading blank is kept";
}

TEST_F(RealBank, TwoExportsInARowLeaveOneCopy) {
  answerDialog("f");
  const std::vector<std::string> once = exportedLines();
  answerDialog("f");
  // An export that appended to the file, or began where the last one stopped reading, would differ
  // here.
  EXPECT_EQ(exportedLines(), once);
  EXPECT_EQ(exportedLines().size(), 715u);  // golden data: the stored bank's length
}

}  // namespace
}  // namespace quorvel::print
