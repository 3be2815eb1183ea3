#pragma once

#include <memory>
#include <string_view>

#include "host/printer.h"

namespace quorvel::host::printer {

inline constexpr std::string_view kDefaultPrinterChoice = "lp";

// The printer named on the command line: "lp" (the default queue), "lp:QUEUE", or the path of a
// device or file. Throws std::invalid_argument for "lp:" without a queue, or an empty choice.
std::unique_ptr<Printer> makePrinter(std::string_view choice);

}  // namespace quorvel::host::printer
