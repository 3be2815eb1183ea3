#pragma once

#include <memory>

#include "host/printer.h"

namespace quorvel::host::web {

// The printer port as the browser's print: each job, once finished, is shown to the browser's
// print as a plain monospaced page of the printer's lines, or offered as a download where the
// page cannot print. A page that can do neither reports the printer as missing.
class WebPrinter : public Printer {
 public:
  std::unique_ptr<PrintJob> beginJob() override;
};

}  // namespace quorvel::host::web
