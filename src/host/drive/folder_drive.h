#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "host/drive.h"

namespace quorvel::host::drive {

// Drive c: kept in a folder: "c:\temp\quorvel.txt" is ROOT/temp/quorvel.txt. The folder itself is
// created when a directory is first made in it.
class FolderDrive : public Drive {
 public:
  explicit FolderDrive(const std::filesystem::path& root);

  std::unique_ptr<OutputFile> openForOutput(std::string_view dosPath) override;
  void makeDirectory(std::string_view dosPath) override;
  // Throws DriveFailure for a path on another drive, or one that climbs out with "..".
  std::filesystem::path hostPath(std::string_view dosPath) const override;

 private:
  std::filesystem::path root_;
};

// Where drive c: lives unless the command line says otherwise: $XDG_DATA_HOME/quorvel/c, or
// ~/.local/share/quorvel/c.
std::filesystem::path defaultDriveFolder();

}  // namespace quorvel::host::drive
