/*
 * Turns the player's printer choice into one of three kinds of printer. The fixed words are
 * compared first, then the queue prefix, and whatever is left is taken as a path, so a mistyped
 * word becomes a file name rather than an error.
 */
#include "host/printer/printer_choice.h"

#include <stdexcept>
#include <string>

#include "host/printer/auto_printer.h"
#include "host/printer/lp_printer.h"
#include "host/printer/path_printer.h"

namespace quorvel::host::printer {
namespace {

constexpr std::string_view kQueuePrefix = "lp:";

}  // namespace

std::unique_ptr<Printer> makePrinter(std::string_view choice,
                                     const std::filesystem::path& standInFile,
                                     EndRequests* endRequests) {
  if (choice.empty()) {
    throw std::invalid_argument("the printer choice is empty");
  }
  if (choice == kAutoPrinterChoice) {
    return std::make_unique<AutoPrinter>(standInFile, kQueueQueryTimeOut, endRequests);
  }
  if (choice == kDefaultQueueChoice) {
    return std::make_unique<LpPrinter>(std::nullopt, kLpTimeOut, endRequests);
  }
  // Plain "lp" has no colon and was matched above. "lp:office" gives the queue "office"; "lp:"
  // throws instead of falling back to the default queue.
  if (choice.starts_with(kQueuePrefix)) {
    const std::string_view queue = choice.substr(kQueuePrefix.size());
    if (queue.empty()) {
      throw std::invalid_argument("lp: needs a queue name after the colon");
    }
    return std::make_unique<LpPrinter>(std::string(queue), kLpTimeOut, endRequests);
  }
  return std::make_unique<PathPrinter>(std::string(choice), kDeviceTimeOut, PathOrigin::named,
                                       endRequests);
}

}  // namespace quorvel::host::printer
