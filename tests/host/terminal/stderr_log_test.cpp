/*
 * Checks where the log of standard error is placed and what StderrLog lets into it. The path tests
 * call logFilePath() with a made-up environment. The others write to the real standard error
 * descriptor while a StderrLog exists and read the file once it is gone. Several first prepare a
 * link or a foreign file at the log's place and expect it to stay untouched.
 */
#include "host/terminal/stderr_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/file_links.h"
#include "support/temporary_folder.h"

namespace quorvel::host::terminal {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct PathCase {
  const char* name;
  std::map<std::string, std::string> environment;
  std::optional<fs::path> expected;
};

// XDG_STATE_HOME wins over HOME, and HOME over XDG_RUNTIME_DIR. A relative value is passed over as
// if unset, so with relative paths alone there is no log path.
class LogPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(LogPaths, AreTheUsersOwnOrNone) {
  const auto lookup = [](const char* name) -> std::optional<std::string> {
    const auto& environment = GetParam().environment;
    if (const auto found = environment.find(name); found != environment.end()) {
      return found->second;
    }
    return std::nullopt;
  };
  EXPECT_EQ(logFilePath(lookup), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, LogPaths,
    ::testing::Values(
        PathCase{"StateHome",
                 {{"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}, {"XDG_RUNTIME_DIR", "/r"}},
                 fs::path("/s/quorvel/quorvel.log")},
        PathCase{"Home",
                 {{"HOME", "/h"}, {"XDG_RUNTIME_DIR", "/r"}},
                 fs::path("/h/.local/state/quorvel/quorvel.log")},
        PathCase{"RelativeStateHomeIsIgnored",
                 {{"XDG_STATE_HOME", "s"}, {"HOME", "/h"}},
                 fs::path("/h/.local/state/quorvel/quorvel.log")},
        PathCase{"RuntimeFolder", {{"XDG_RUNTIME_DIR", "/r"}}, fs::path("/r/quorvel/quorvel.log")},
        // Never the shared temporary folder.
        PathCase{"Nothing", {}, std::nullopt},
        PathCase{"OnlyRelativePaths", {{"HOME", "h"}, {"XDG_RUNTIME_DIR", "r"}}, std::nullopt}),
    [](const ::testing::TestParamInfo<PathCase>& test) { return std::string(test.param.name); });

class StderrLogTest : public ::testing::Test {
 protected:
  // Writes `bytes` to standard error while a log is up, as a library or a child would.
  void writeThroughLog(const std::string& bytes, std::size_t limit = kLogLimit) {
    // The log lives until this function returns, so the tests read the file after its destructor
    // has run.
    const StderrLog log(logPath, limit);
    // The full count is expected even where the log refuses its file or has reached its limit:
    // whoever writes to standard error must not notice.
    ASSERT_EQ(write(STDERR_FILENO, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  testing::TemporaryFolder folder;
  // Initialised from folder, which must therefore stay declared before it. Neither state nor
  // quorvel exists yet, so the log has to create both.
  fs::path logPath = folder.path() / "state" / "quorvel" / "quorvel.log";
};

TEST_F(StderrLogTest, KeepsWhatIsWrittenInAPrivateFolder) {
  writeThroughLog("a complaint\n");
  EXPECT_EQ(fileText(logPath), "a complaint\n");
  struct stat status {};
  ASSERT_EQ(stat(logPath.parent_path().c_str(), &status), 0);
  // The mask strips the file type and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  ASSERT_EQ(stat(logPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(StderrLogTest, KeepsNoMoreThanTheLimit) {
  // 3015 bytes go in and the first 1000 stay; the later ones are dropped rather than replacing
  // them.
  writeThroughLog(std::string(3000, 'x') + "after the limit", 1000);
  EXPECT_EQ(fileText(logPath), std::string(1000, 'x'));
}

struct LinkCase {
  const char* name;
  void (*link)(const fs::path& target, const fs::path& link);

  friend void PrintTo(const LinkCase& example, std::ostream* out) { *out << example.name; }
};

class LogLinks : public StderrLogTest, public ::testing::WithParamInterface<LinkCase> {};

// A file that the log's place shares with another is neither emptied nor written.
TEST_P(LogLinks, AreNeverWrittenThrough) {
  fs::create_directories(logPath.parent_path());
  // The folder is made private first, so that the link is the only thing left to object to.
  fs::permissions(logPath.parent_path(), fs::perms::owner_all);
  std::ofstream(folder.path() / "victim") << "someone's file";
  GetParam().link(folder.path() / "victim", logPath);
  writeThroughLog("a complaint\n");
  EXPECT_EQ(fileText(folder.path() / "victim"), "someone's file");
}

INSTANTIATE_TEST_SUITE_P(StderrLog, LogLinks,
                         ::testing::Values(LinkCase{"Symbolic", quorvel::testing::symbolicLink},
                                           LinkCase{"Hard", quorvel::testing::hardLink}),
                         [](const ::testing::TestParamInfo<LinkCase>& test) {
                           return std::string(test.param.name);
                         });

TEST_F(StderrLogTest, RefusesAFolderThatIsALink) {
  fs::create_directories(folder.path() / "elsewhere");
  // Only state is created, which leaves the name quorvel free for the link on the next line.
  fs::create_directories(logPath.parent_path().parent_path());
  fs::create_directory_symlink(folder.path() / "elsewhere", logPath.parent_path());
  writeThroughLog("a complaint\n");
  EXPECT_FALSE(fs::exists(folder.path() / "elsewhere" / "quorvel.log"));
}

TEST_F(StderrLogTest, RefusesAFileOfAnotherUser) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can give a file away";
  }
  fs::create_directories(logPath.parent_path());
  fs::permissions(logPath.parent_path(), fs::perms::owner_all);
  std::ofstream(logPath) << "another user's log";
  // From here on the file belongs to another user inside a private folder, so its owner is the one
  // reason to refuse it.
  ASSERT_EQ(chown(logPath.c_str(), 65534, 65534), 0);
  writeThroughLog("a complaint\n");
  EXPECT_EQ(fileText(logPath), "another user's log");
}

}  // namespace
}  // namespace quorvel::host::terminal
