#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/printer.h"

namespace quorvel::print {

inline constexpr int kPrinterLineWidth = 80;
inline constexpr std::string_view kPrinterLineEnd = "\r\n";

// The byte stream to the printer, keeping the column of the printed line as the printer port of
// a PC does: an automatic line end at column 80, and a line end before a text that does not fit.
// Throws host::PrinterFailure when the printer fails.
class PrinterChannel {
 public:
  explicit PrinterChannel(std::unique_ptr<host::PrintJob> job);

  void printText(std::string_view text);
  void lineEnd();
  void printLine(std::string_view text) {
    printText(text);
    lineEnd();
  }
  // Sends what is left and hands the job over.
  void finish();

  // Counted from 0.
  int column() const { return column_; }

 private:
  std::unique_ptr<host::PrintJob> job_;
  std::string line_;  // the bytes of the printed line not yet sent
  int column_ = 0;
};

}  // namespace quorvel::print
