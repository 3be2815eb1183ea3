#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::host {

// The ways a printer lets a job down, as the printing steps tell them apart.
enum class PrinterFailureKind {
  notReady,       // the print system refused the job (no queue, queue stopped)
  timeOut,        // the printer took no data for too long
  deviceMissing,  // there is no printer to send to
  deviceError,    // the printer stopped taking data part way
};

class PrinterFailure : public std::runtime_error {
 public:
  PrinterFailure(PrinterFailureKind kind, const std::string& detail)
      : std::runtime_error(detail), kind_(kind) {}
  PrinterFailureKind kind() const { return kind_; }

 private:
  PrinterFailureKind kind_;
};

// One print job: a screen copy or a printout of all questions.
class PrintJob {
 public:
  // Destroying a job that was not finished abandons it; what was sent may stay sent.
  virtual ~PrintJob() = default;
  // Code page 437 bytes, line ends included. Blocks until the printer has taken them.
  virtual void write(std::string_view bytes) = 0;
  // Hands the job over whole; a printer may report a failure only here.
  virtual void finish() = 0;
};

// The printer port. Every operation throws PrinterFailure when the printer fails.
class Printer {
 public:
  virtual ~Printer() = default;
  // One job at a time: the previous job is finished or gone before the next begins.
  virtual std::unique_ptr<PrintJob> beginJob() = 0;
  // The file that stood for the printer and took a whole job this run, so the player can be told.
  virtual std::optional<std::filesystem::path> fileWritten() const { return std::nullopt; }
};

}  // namespace quorvel::host
