#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "host/printer.h"
#include "host/run_end.h"

namespace quorvel::host::printer {

inline constexpr std::string_view kAutoPrinterChoice = "auto";
inline constexpr std::string_view kDefaultQueueChoice = "lp";

// The printer named on the command line: "auto" (the default queue where there is one, else
// `standInFile`), "lp" (the default queue), "lp:QUEUE", or the path of a device or file. Throws
// std::invalid_argument for "lp:" without a queue, or an empty choice. The printer's long waits
// end where `endRequests` (unless null) ends the program.
std::unique_ptr<Printer> makePrinter(std::string_view choice,
                                     const std::filesystem::path& standInFile,
                                     EndRequests* endRequests = nullptr);

}  // namespace quorvel::host::printer
