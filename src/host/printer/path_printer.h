#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "host/printer.h"
#include "host/run_end.h"

namespace quorvel::host::printer {

// How long a printer device may take no data before it counts as failed (out of paper, off line).
inline constexpr std::chrono::milliseconds kDeviceTimeOut{30'000};

// Who chose the path. One the player names may be a device or a link on purpose. The file that
// stands for the printer by default is the game's own: it is written only under a name of its
// own, never through a symbolic link and never while a second (hard) link shares it.
enum class PathOrigin { named, standIn };

// Prints to a device such as /dev/usb/lp0, or into a plain file: each job appends the channel's
// bytes unchanged. A file that does not exist yet is created. A device that takes data slowly is
// waited for until `endRequests` (unless null) ends the program.
class PathPrinter : public Printer {
 public:
  explicit PathPrinter(std::filesystem::path path,
                       std::chrono::milliseconds timeOut = kDeviceTimeOut,
                       PathOrigin origin = PathOrigin::named, EndRequests* endRequests = nullptr);

  // Throws PrinterFailure deviceMissing when the path cannot be opened, or is refused.
  std::unique_ptr<PrintJob> beginJob() override;

 private:
  std::filesystem::path path_;
  std::chrono::milliseconds timeOut_;
  PathOrigin origin_;
  EndRequests* endRequests_;
};

}  // namespace quorvel::host::printer
