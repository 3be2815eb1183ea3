/*
 * Collects each job's code page 437 bytes in memory and passes them to the page as one UTF-8 text
 * when the job finishes.
 */
#include "host/web/web_printer.h"

#include <string>
#include <string_view>

#include "host/text/cp437.h"
#include "host/web/page.h"

namespace quorvel::host::web {
namespace {

class WebPrintJob : public PrintJob {
 public:
  void write(std::string_view bytes) override { bytes_ += bytes; }

  // A job destroyed before this call prints nothing; `bytes_` is not cleared, so a second call
  // submits the same text again.
  void finish() override {
    if (!quorvel_page_print(text::cp437ToUtf8(bytes_).c_str())) {
      throw PrinterFailure(PrinterFailureKind::deviceMissing,
                           "the page can neither print nor offer a download");
    }
  }

 private:
  std::string bytes_;
};

}  // namespace

std::unique_ptr<PrintJob> WebPrinter::beginJob() {
  return std::make_unique<WebPrintJob>();
}

}  // namespace quorvel::host::web
