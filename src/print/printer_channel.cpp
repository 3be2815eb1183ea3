#include "print/printer_channel.h"

#include <utility>

namespace quorvel::print {
namespace {

// Control codes go to the printer but take no room on the line.
constexpr unsigned char kFirstPrintable = 32;

}  // namespace

PrinterChannel::PrinterChannel(std::unique_ptr<host::PrintJob> job) : job_(std::move(job)) {}

void PrinterChannel::printText(std::string_view text) {
  if (column_ != 0 && static_cast<int>(text.size()) > kPrinterLineWidth - column_) {
    lineEnd();
  }
  for (const char character : text) {
    line_ += character;
    if (static_cast<unsigned char>(character) >= kFirstPrintable &&
        ++column_ == kPrinterLineWidth) {
      lineEnd();
    }
  }
}

void PrinterChannel::lineEnd() {
  line_ += kPrinterLineEnd;
  column_ = 0;
  // One write per printed line: a failing printer shows close to where it stopped.
  job_->write(line_);
  line_.clear();
}

void PrinterChannel::finish() {
  if (!line_.empty()) {
    job_->write(line_);
    line_.clear();
  }
  job_->finish();
}

}  // namespace quorvel::print
