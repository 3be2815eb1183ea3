#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bank/question_bank.h"
#include "console/text_console.h"
#include "host/drive.h"
#include "host/printer.h"

namespace quorvel::print {

inline constexpr std::string_view kTitleLine = "Q U O R V E L - by the Quorvel team";
inline constexpr std::string_view kRuleLine =
    "____________________________________________________________";
inline constexpr std::string_view kExportPath = "c:\\temp\\quorvel.txt";
inline constexpr std::string_view kExportFolder = "c:\\temp";

// The screen copy to the printer, and the printout or export of all questions, each with the
// handler that takes over when the printer or the drive fails. No failure ends the program.
class Printing {
 public:
  Printing(console::TextConsole& console, bank::QuestionBank& bank, host::Printer& printer,
           host::Drive& drive);
  Printing(const Printing&) = delete;
  Printing& operator=(const Printing&) = delete;

  // After-answer "copy": prints screen rows 1 to 23, or runs the copy failure handler. Either way
  // the caller then enters the after-answer loop again.
  void copyScreen();

  enum class DialogEnd { endProgram, closingButtons };
  // Closing-screen "copy": the dialog and the printout or export. `command` receives the answer,
  // `currentRecord` every record read.
  DialogEnd printDialog(std::string& command, bank::QuestionRecord& currentRecord);

  // The file the last export of this run wrote, unless that export failed.
  std::optional<std::filesystem::path> exportedFile() const;

 private:
  void copyFailed();
  void printQuestions(bank::QuestionRecord& record);
  void printRecords(bank::QuestionRecord& record);
  void printoutFailed();
  void exportQuestions(bank::QuestionRecord& record);
  void writeExportFile(bank::QuestionRecord& record);
  void writeExportLine(std::string_view text);
  void cannotExport();
  void skipPointerGlyph();

  console::TextConsole& console_;
  bank::QuestionBank& bank_;
  host::Printer& printer_;
  host::Drive& drive_;
  // Kept open when writing fails, as the file number stays open: the next opening then fails.
  std::unique_ptr<host::OutputFile> exportFile_;
  bool exported_ = false;
};

}  // namespace quorvel::print
