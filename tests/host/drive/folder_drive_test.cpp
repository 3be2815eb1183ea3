/*
 * Checks how FolderDrive maps DOS paths into a host folder, creates directories and replaces
 * files, and where defaultDriveFolder puts that folder. Each FolderDriveTest case works in its own
 * temporary folder and judges the drive from the host's side, by reading files and listing
 * directories. The drive's root is not created by the fixture, so a case that needs it makes it
 * first. The default folder is tested by changing environment variables, which are put back
 * afterwards.
 */
#include "host/drive/folder_drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "print/print_fixture.h"

namespace quorvel::host::drive {
namespace {

using quorvel::testing::fileText;
using quorvel::testing::TemporaryFolder;

class FolderDriveTest : public ::testing::Test {
 protected:
  // The order of these members matters: root is built from folder, and drive from root.
  TemporaryFolder folder;
  std::filesystem::path root = folder.path() / "c";
  FolderDrive drive{root};
};

TEST_F(FolderDriveTest, DosPathsMapIntoTheFolder) {
  EXPECT_EQ(drive.hostPath("c:\\temp\\quorvel.txt"), root / "temp" / "quorvel.txt");
  EXPECT_EQ(drive.hostPath("C:\\temp"), root / "temp");
  EXPECT_EQ(drive.hostPath("c:\\"), root);
  // In turn: another drive, no drive at all, a step up out of the root, a host separator inside a
  // DOS name, and a drive letter without its colon.
  for (const char* outside : {"d:\\temp", "temp\\quorvel.txt", "c:\\..\\x", "c:\\a/b", "c"}) {
    EXPECT_THROW(drive.hostPath(outside), DriveFailure) << outside;
  }
}

TEST_F(FolderDriveTest, OpeningCreatesOrEmptiesTheFile) {
  std::filesystem::create_directories(root / "temp");
  // The old text is longer than the new, so a file overwritten without being emptied would show a
  // leftover tail.
  std::ofstream(root / "temp" / "quorvel.txt") << "an older, longer export";
  auto file = drive.openForOutput("c:\\temp\\quorvel.txt");
  file->write("new\r\n");
  file->close();
  EXPECT_EQ(fileText(root / "temp" / "quorvel.txt"), "new\r\n");
}

TEST_F(FolderDriveTest, FailuresAreReported) {
  // Neither the root nor temp exists in this case, and opening a file must not create them.
  EXPECT_THROW(drive.openForOutput("c:\\temp\\quorvel.txt"), DriveFailure) << "no such folder";
}

// What is in the folder, by name.
std::vector<std::string> names(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    found.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no fixed order, so they are sorted to be comparable.
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(FolderDriveTest, AnUnfinishedFileLeavesTheEarlierOneWholeAndNothingBehind) {
  std::filesystem::create_directories(root / "temp");
  std::ofstream(root / "temp" / "quorvel.txt") << "the earlier export";
  {
    // This file is never closed by a call: leaving the block destroys it, which must discard what
    // was written.
    auto file = drive.openForOutput("c:\\temp\\quorvel.txt");
    file->write("half of the n");
    // Even while the new file is being written, its path still shows the earlier text.
    EXPECT_EQ(fileText(root / "temp" / "quorvel.txt"), "the earlier export");
  }
  EXPECT_EQ(fileText(root / "temp" / "quorvel.txt"), "the earlier export");
  // The listing would reveal a partial file left under some other name.
  EXPECT_EQ(names(root / "temp"), std::vector<std::string>{"quorvel.txt"});
}

TEST_F(FolderDriveTest, ALinkAtThePathIsReplacedNotFollowed) {
  std::filesystem::create_directories(root / "temp");
  std::ofstream(folder.path() / "elsewhere") << "not ours to write";
  std::filesystem::create_symlink(folder.path() / "elsewhere", root / "temp" / "quorvel.txt");
  auto file = drive.openForOutput("c:\\temp\\quorvel.txt");
  file->write("new\r\n");
  file->close();
  EXPECT_EQ(fileText(folder.path() / "elsewhere"), "not ours to write");
  // After closing, the path holds a regular file of its own, and the link's target keeps its text.
  EXPECT_FALSE(std::filesystem::is_symlink(root / "temp" / "quorvel.txt"));
  EXPECT_EQ(fileText(root / "temp" / "quorvel.txt"), "new\r\n");
}

TEST_F(FolderDriveTest, MakingADirectoryMakesTheDriveFolderToo) {
  drive.makeDirectory("c:\\temp");
  EXPECT_TRUE(std::filesystem::is_directory(root / "temp"));
  EXPECT_NO_THROW(drive.makeDirectory("c:\\temp")) << "an existing directory is fine";
}

TEST_F(FolderDriveTest, MakingADirectoryWhereAFileStandsFails) {
  // A plain file takes the place of the drive's root itself, so temp cannot be made beneath it.
  std::ofstream(root) << "in the way";
  EXPECT_THROW(drive.makeDirectory("c:\\temp"), DriveFailure);
}

// Sets an environment variable for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, since setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) {
      saved_ = old;
    }
    ::setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DefaultDriveFolder, FollowsTheDataHomeOrFallsBackToTheHomeFolder) {
  const ScopedVariable home("HOME", "/home/player");
  {
    const ScopedVariable data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(defaultDriveFolder(), std::filesystem::path("/data/quorvel/c"));
  }
  // A relative data home is passed over as if it were unset, and the path is built from HOME.
  const ScopedVariable relative("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(defaultDriveFolder(), std::filesystem::path("/home/player/.local/share/quorvel/c"));
}

}  // namespace
}  // namespace quorvel::host::drive
