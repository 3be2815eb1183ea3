/*
 * Stores print jobs in memory: each job handle writes into its own entry of jobs_, and can be made
 * to fail at a byte limit.
 */
#include "host/headless/memory_printer.h"

#include <algorithm>

namespace quorvel::host::headless {

class MemoryPrinter::MemoryJob : public PrintJob {
 public:
  MemoryJob(MemoryPrinter& printer, std::size_t index) : printer_(printer), index_(index) {}

  void write(std::string_view bytes) override {
    std::string& kept = job().bytes;
    if (printer_.failAfter_) {
      // With a limit of 10 and 8 bytes kept, writing 5 keeps 2 and throws. The min stops the
      // unsigned subtraction from wrapping when the limit is below what is already kept.
      const std::size_t room = *printer_.failAfter_ - std::min(*printer_.failAfter_, kept.size());
      if (bytes.size() > room) {
        kept.append(bytes.substr(0, room));
        fail();
      }
    }
    kept.append(bytes);
  }

  void finish() override { job().finished = true; }

 private:
  // Looked up by index each time, since a later beginJob may reallocate jobs_ and leave a stored
  // reference dangling.
  Job& job() { return printer_.jobs_[index_]; }
  [[noreturn]] void fail() const {
    throw PrinterFailure(printer_.failureKind_, "memory printer: failing as asked");
  }

  MemoryPrinter& printer_;
  std::size_t index_;
};

std::unique_ptr<PrintJob> MemoryPrinter::beginJob() {
  if (failAfter_ && *failAfter_ == 0) {
    throw PrinterFailure(failureKind_, "memory printer: failing as asked");
  }
  jobs_.emplace_back();
  return std::make_unique<MemoryJob>(*this, jobs_.size() - 1);
}

void MemoryPrinter::failAfter(std::size_t bytes, PrinterFailureKind kind) {
  failAfter_ = bytes;
  failureKind_ = kind;
}

}  // namespace quorvel::host::headless
