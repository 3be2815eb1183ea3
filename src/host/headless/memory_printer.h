#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/printer.h"

namespace quorvel::host::headless {

// A printer that keeps every job's bytes, and fails on request.
class MemoryPrinter : public Printer {
 public:
  struct Job {
    std::string bytes;
    bool finished = false;
  };

  std::unique_ptr<PrintJob> beginJob() override;

  // Every job begun, in order, abandoned ones included.
  const std::vector<Job>& jobs() const { return jobs_; }
  // The next jobs fail once this many bytes of theirs have been taken (0: at once, on beginJob).
  void failAfter(std::size_t bytes, PrinterFailureKind kind = PrinterFailureKind::notReady);
  void stopFailing() { failAfter_.reset(); }

 private:
  class MemoryJob;

  std::vector<Job> jobs_;
  std::optional<std::size_t> failAfter_;
  PrinterFailureKind failureKind_ = PrinterFailureKind::notReady;
};

}  // namespace quorvel::host::headless
