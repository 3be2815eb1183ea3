#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "host/printer.h"

namespace quorvel::host::printer {

// How long a printer device may take no data before it counts as failed (out of paper, off line).
inline constexpr std::chrono::milliseconds kDeviceTimeOut{30'000};

// Prints to a device such as /dev/usb/lp0, or into a plain file: each job appends the channel's
// bytes unchanged. A file that does not exist yet is created.
class PathPrinter : public Printer {
 public:
  explicit PathPrinter(std::filesystem::path path,
                       std::chrono::milliseconds timeOut = kDeviceTimeOut);

  // Throws PrinterFailure deviceMissing when the path cannot be opened.
  std::unique_ptr<PrintJob> beginJob() override;

 private:
  std::filesystem::path path_;
  std::chrono::milliseconds timeOut_;
};

}  // namespace quorvel::host::printer
