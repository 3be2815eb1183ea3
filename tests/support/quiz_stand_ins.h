#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "host/drive/folder_drive.h"
#include "host/headless/memory_printer.h"
#include "host/headless/recording_speaker.h"

namespace quorvel::testing {

// A folder of its own under the system's temporary directory, removed again afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("quorvel-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The backends a scenario run records into: tones, print jobs, and drive c: in a fresh folder.
struct QuizStandIns {
  explicit QuizStandIns(const host::Clock& clock) : speaker(clock) {}

  host::headless::RecordingSpeaker speaker;
  host::headless::MemoryPrinter printer;
  TemporaryFolder driveFolder;
  host::drive::FolderDrive drive{driveFolder.path() / "c"};
};

}  // namespace quorvel::testing
