#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/printer.h"
#include "host/run_end.h"

namespace quorvel::host::printer {

// How long lp may go without taking data, and may take to accept the job once it has it all,
// before the printer counts as failed. lp hands the job to the local print system and returns;
// it takes this long only when that system hangs.
inline constexpr std::chrono::milliseconds kLpTimeOut{30'000};

// Prints through the system's lp command: each job is one run of lp, started directly (never
// through a shell) with the job's text on its standard input. Queues take UTF-8 text, so the
// code page 437 bytes are converted on the way. An lp that is slow to take the job or to end is
// waited for until `endRequests` (unless null) ends the program.
class LpPrinter : public Printer {
 public:
  // Without a queue, lp uses the system's default destination.
  explicit LpPrinter(std::optional<std::string> queue = std::nullopt,
                     std::chrono::milliseconds timeOut = kLpTimeOut,
                     EndRequests* endRequests = nullptr);

  std::unique_ptr<PrintJob> beginJob() override;

  // The argument vector lp is started with, its name first.
  std::vector<std::string> arguments() const;

 private:
  std::optional<std::string> queue_;
  std::chrono::milliseconds timeOut_;
  EndRequests* endRequests_;
};

}  // namespace quorvel::host::printer
