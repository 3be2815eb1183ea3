#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::host {

// A file or directory operation of drive c: that failed (path not found, disk full, ...).
class DriveFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file open for output. Destroying it closes it without reporting failures.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Written through at once, so a full disk shows while the file is still open.
  virtual void write(std::string_view bytes) = 0;
  // Closes the file; it is closed afterwards even when this throws.
  virtual void close() = 0;
};

// Drive c: as the program sees it. Paths are DOS paths such as "c:\temp\quorvel.txt"; every
// operation throws DriveFailure when it fails.
class Drive {
 public:
  virtual ~Drive() = default;
  // Starts a new file at the path. Once closed without a failure it replaces any file there;
  // until then, and after any failure, what was there stays as it was.
  virtual std::unique_ptr<OutputFile> openForOutput(std::string_view dosPath) = 0;
  // Creates the directory, and the folders above it that are missing; an existing one is fine.
  virtual void makeDirectory(std::string_view dosPath) = 0;
  // Where a DOS path lives on this machine, for telling the player.
  virtual std::filesystem::path hostPath(std::string_view dosPath) const = 0;
};

}  // namespace quorvel::host
