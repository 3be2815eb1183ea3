#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "host/printer.h"

namespace quorvel::host::printer {

inline constexpr std::string_view kAutoPrinterChoice = "auto";
inline constexpr std::string_view kDefaultQueueChoice = "lp";

// The printer named on the command line: "auto" (the default queue where there is one, else
// `standInFile`), "lp" (the default queue), "lp:QUEUE", or the path of a device or file. Throws
// std::invalid_argument for "lp:" without a queue, or an empty choice.
std::unique_ptr<Printer> makePrinter(std::string_view choice,
                                     const std::filesystem::path& standInFile);

}  // namespace quorvel::host::printer
