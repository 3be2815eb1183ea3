#pragma once

#include <filesystem>

#include "host/drive/folder_drive.h"
#include "host/headless/memory_printer.h"
#include "host/headless/recording_speaker.h"
#include "support/temporary_folder.h"

namespace quorvel::testing {

// The backends a scenario run records into: tones, print jobs, and drive c: in a fresh folder.
struct QuizStandIns {
  explicit QuizStandIns(const host::Clock& clock) : speaker(clock) {}

  host::headless::RecordingSpeaker speaker;
  host::headless::MemoryPrinter printer;
  TemporaryFolder driveFolder;
  host::drive::FolderDrive drive{driveFolder.path() / "c"};
};

}  // namespace quorvel::testing
