#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/printer.h"
#include "host/run_end.h"

namespace quorvel::host::printer {

// How long lpstat may take to name the default queue before there counts as none.
inline constexpr std::chrono::milliseconds kQueueQueryTimeOut{5'000};

// Whether the print system has a default queue, as `lpstat -d` tells. No lpstat, a print system
// that does not answer in time, or no default: false.
bool defaultQueueConfigured(std::chrono::milliseconds timeOut = kQueueQueryTimeOut);

// LPT1 as most machines can serve it: the default print queue where one is configured, and
// otherwise a file that stands for the printer, which takes the raw bytes, appended. Most
// desktops have no queue, and a printer that fails on every copy would be all a player sees of
// it. The choice is made at the first job and kept for the run. `endRequests` as for the printer
// chosen.
class AutoPrinter : public Printer {
 public:
  explicit AutoPrinter(std::filesystem::path standInFile,
                       std::chrono::milliseconds queryTimeOut = kQueueQueryTimeOut,
                       EndRequests* endRequests = nullptr);

  // The folder of the stand-in file is made when needed.
  std::unique_ptr<PrintJob> beginJob() override;
  std::optional<std::filesystem::path> fileWritten() const override;

 private:
  std::filesystem::path standInFile_;
  std::chrono::milliseconds queryTimeOut_;
  EndRequests* endRequests_;
  std::unique_ptr<Printer> chosen_;
  bool toFile_ = false;
  // Set when a job went into the file whole: a failed one is not worth telling of.
  bool fileWritten_ = false;
};

}  // namespace quorvel::host::printer
