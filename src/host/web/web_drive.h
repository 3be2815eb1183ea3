#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "host/drive.h"

namespace quorvel::host::web {

// Drive c: in the browser: a file written by the program becomes a download of the same name
// when it is closed, with exactly the bytes written. Directories need nothing.
class WebDrive : public Drive {
 public:
  std::unique_ptr<OutputFile> openForOutput(std::string_view dosPath) override;
  void makeDirectory(std::string_view /*dosPath*/) override {}
  // The name the download gets: the last part of the DOS path.
  std::filesystem::path hostPath(std::string_view dosPath) const override;
};

}  // namespace quorvel::host::web
