#include "print/printing.h"

#include <array>
#include <cstdint>
#include <utility>

#include "print/printer_channel.h"

namespace quorvel::print {
namespace {

// Copy.
constexpr int kCopiedRows = 23;
constexpr int kCopyEmptyLines = 43;
constexpr std::string_view kCopyFailed = "PRINTER ERROR - ONLY PRINTS ON LPT1";
constexpr std::string_view kClickNext = "CLICK NEXT ";
constexpr int kCopyFailedColour = 15;
constexpr int kCopyFailedColumn = 12;
constexpr int kMessageRow = 22;
constexpr int kPromptRow = 23;
constexpr int kWipeLength = 73;

// Dialog.
constexpr std::string_view kDialogOffer = "Print to printer p, or";
constexpr std::string_view kDialogPrompt = "to c:\\temp\\quorvel.txt file f,";
constexpr std::string_view kEndAnswer = "q";
constexpr std::string_view kExportAnswer = "f";

// Printout.
constexpr std::size_t kFilledLength = 100;
constexpr int kPrintoutEmptyLines = 65;
constexpr std::string_view kPrintFinished = "Print job finished -  check the printer.";
constexpr std::string_view kPrinterError =
    "PRINTER ERROR - LPT1, printer not functioning - Check Print Manager.";
constexpr std::string_view kPressEnter = "PRESS ENTER ";
constexpr int kPressEnterColumn = 47;
constexpr std::array<std::string_view, 4> kPrintedAnswerLabels = {"   a. ", "   b. ", "   c. ",
                                                                  "   d. "};
constexpr std::string_view kAnswerLabel = "Answer ";

// Export.
constexpr std::string_view kExportLineEnd = "\r\n";
constexpr std::array<std::string_view, 4> kExportedAnswerLabels = {"    a.", "    b.", "    c.",
                                                                   "    d."};
constexpr std::string_view kExportDone = "Printed to file sucessfully (look under c:\\temp).";
constexpr std::string_view kNoDirectory = "Cant make or find directory c:\\temp";

constexpr int kResultRow = 10;
// The bank begins with the pointer glyph's numbers, which every pass from the front drops.
constexpr int kPointerGlyphNumbers = 16;

// A number as text: its digits, a blank in front unless it is negative.
std::string numberText(std::int16_t number) {
  std::string text = number < 0 ? "" : " ";
  return text += std::to_string(number);
}

// A number as printed into a file: with one blank behind as well.
std::string numberWritten(std::int16_t number) {
  return numberText(number) + ' ';
}

void fillWithBlanks(std::string& text) {
  if (text.size() < kFilledLength) {
    text.resize(kFilledLength, ' ');
  }
}

}  // namespace

Printing::Printing(console::TextConsole& console, bank::QuestionBank& bank, host::Printer& printer,
                   host::Drive& drive)
    : console_(console), bank_(bank), printer_(printer), drive_(drive) {}

void Printing::copyScreen() {
  try {
    PrinterChannel channel(printer_.beginJob());
    for (int row = 1; row <= kCopiedRows; ++row) {
      for (int column = 1; column <= host::kScreenColumns; ++column) {
        const char character = static_cast<char>(console_.screenCharAt(row, column));
        channel.printText(std::string_view(&character, 1));
      }
    }
    for (int line = 0; line < kCopyEmptyLines; ++line) {
      channel.lineEnd();
    }
    channel.finish();
    return;
  } catch (const host::PrinterFailure&) {
    // The job is gone by now; the handler below waits for the player.
  }
  copyFailed();
}

void Printing::copyFailed() {
  console_.clearScreen();
  console_.setColour(kCopyFailedColour);
  console_.locate(kMessageRow, kCopyFailedColumn);
  console_.printLine(kCopyFailed);
  console_.locate(kPromptRow, kCopyFailedColumn);
  console_.printLine(kClickNext);
  // The key stays waiting for the question cycle, which ends the run on Escape or Enter.
  console_.waitForKey();
  console_.locate(kPromptRow, 1);
  console_.printLine(std::string(kWipeLength, ' '));
}

Printing::DialogEnd Printing::printDialog(std::string& command,
                                          bank::QuestionRecord& currentRecord) {
  console_.clearScreen();
  console_.locate(2, 1);
  console_.printLine(kDialogOffer);
  console_.locate(3, 1);
  command = console_.inputLine(kDialogPrompt);
  // "q" is not offered, but it ends the program; the answers are matched exactly.
  if (command == kEndAnswer) {
    return DialogEnd::endProgram;
  }
  if (command == kExportAnswer) {
    exportQuestions(currentRecord);
  } else {
    printQuestions(currentRecord);
  }
  return DialogEnd::closingButtons;
}

void Printing::skipPointerGlyph() {
  bank_.rewindBank();
  for (int number = 0; number < kPointerGlyphNumbers; ++number) {
    bank_.readNextNumber();
  }
}

void Printing::printQuestions(bank::QuestionRecord& record) {
  skipPointerGlyph();
  try {
    printRecords(record);
  } catch (const host::PrinterFailure&) {
    printoutFailed();
    return;
  }
  console_.locate(kResultRow, 1);
  console_.printLine(kPrintFinished);
}

void Printing::printRecords(bank::QuestionRecord& record) {
  PrinterChannel channel(printer_.beginJob());
  for (;;) {
    record = bank_.readNextRecord();
    if (record.number == bank::kSentinelNumber) {
      break;
    }
    // Filled, the long texts take two printed lines each, so every record takes ten.
    fillWithBlanks(record.question);
    fillWithBlanks(record.explanation);
    channel.printLine(numberText(record.number) + ". " + record.question);
    for (std::size_t answer = 0; answer < record.answerTexts.size(); ++answer) {
      channel.printLine(std::string(kPrintedAnswerLabels[answer]) + record.answerTexts[answer]);
    }
    channel.printLine(std::string(kAnswerLabel) + record.answerLetter);
    channel.printLine(record.explanation);
    channel.printLine(kRuleLine);
  }
  // The title comes last, after the page has run out.
  for (int line = 0; line < kPrintoutEmptyLines; ++line) {
    channel.lineEnd();
  }
  channel.printLine(kTitleLine);
  channel.finish();
}

void Printing::printoutFailed() {
  console_.locate(kPromptRow, 1);
  console_.printLine(kPrinterError);
  console_.locate(kPromptRow, kPressEnterColumn);
  console_.inputLine(kPressEnter);
  console_.locate(kPromptRow, 1);
  console_.printLine(std::string(kWipeLength, ' '));
}

void Printing::exportQuestions(bank::QuestionRecord& record) {
  // Only an export that succeeds tells where the questions went.
  exported_ = false;
  bool secondStage = false;
  for (;;) {
    try {
      writeExportFile(record);
      exported_ = true;
      console_.locate(kResultRow, 1);
      console_.printLine(kExportDone);
      return;
    } catch (const host::DriveFailure&) {
      // Handled below, outside the handler, as the next attempt may fail in turn.
    }
    if (secondStage) {
      break;
    }
    // First stage: the usual cause is a missing c:\temp, so make it and try again.
    secondStage = true;
    try {
      drive_.makeDirectory(kExportFolder);
    } catch (const host::DriveFailure&) {
      break;
    }
  }
  cannotExport();
}

void Printing::writeExportFile(bank::QuestionRecord& record) {
  if (exportFile_) {
    throw host::DriveFailure(std::string(kExportPath) + ": file already open");
  }
  exportFile_ = drive_.openForOutput(kExportPath);
  skipPointerGlyph();
  writeExportLine(kTitleLine);
  writeExportLine(kRuleLine);
  for (;;) {
    record = bank_.readNextRecord();
    if (record.number == bank::kSentinelNumber) {
      writeExportLine(numberWritten(record.number));
      // Closed even if closing fails, so a retry can open it again.
      std::unique_ptr<host::OutputFile> file = std::move(exportFile_);
      file->close();
      return;
    }
    writeExportLine(numberWritten(record.number) + ' ' + record.question);
    for (std::size_t answer = 0; answer < record.answerTexts.size(); ++answer) {
      writeExportLine(std::string(kExportedAnswerLabels[answer]) + record.answerTexts[answer]);
    }
    writeExportLine(std::string(kAnswerLabel) + record.answerLetter);
    writeExportLine(record.explanation);
    writeExportLine(kRuleLine);
  }
}

void Printing::writeExportLine(std::string_view text) {
  exportFile_->write(std::string(text) + std::string(kExportLineEnd));
}

void Printing::cannotExport() {
  console_.clearScreen();
  console_.locate(kPromptRow, 1);
  console_.inputLine(kNoDirectory);
  exportFile_.reset();
}

std::optional<std::filesystem::path> Printing::exportedFile() const {
  if (!exported_) {
    return std::nullopt;
  }
  return drive_.hostPath(kExportPath);
}

}  // namespace quorvel::print
