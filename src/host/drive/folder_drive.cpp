#include "host/drive/folder_drive.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "host/posix/ignored_signal.h"
#include "host/posix/write_all.h"

namespace quorvel::host::drive {

using posix::IgnoredSignal;
using posix::writeAll;
using posix::WriteEnd;
using posix::WriteResult;

namespace {

constexpr std::string_view kDriveLetter = "c:";
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

std::string failureText(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

// The new contents go to a temporary file beside the old one, which is replaced only once they
// are complete and on the disk: a failure at any point leaves the earlier file whole. The rename
// replaces a symbolic link at the path instead of writing through it.
class FolderFile : public OutputFile {
 public:
  FolderFile(std::filesystem::path path, std::filesystem::path temporary, int fd)
      : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd) {}
  ~FolderFile() override { discard(); }
  FolderFile(const FolderFile&) = delete;
  FolderFile& operator=(const FolderFile&) = delete;

  void write(std::string_view bytes) override {
    if (fd_ < 0) {
      throw DriveFailure(path_.string() + ": file is closed");
    }
    if (const WriteResult result = writeAll(fd_, bytes); result.end != WriteEnd::done) {
      throw DriveFailure(failureText(path_, result.error));
    }
  }

  void close() override {
    if (fd_ < 0) {
      return;
    }
    if (::fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0 ||
        ::rename(temporary_.c_str(), path_.c_str()) != 0) {
      const int error = errno;
      discard();
      throw DriveFailure(failureText(path_, error));
    }
    temporary_.clear();
    // The rename itself is on the disk only once its folder is.
    if (const int folder = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }

 private:
  void discard() {
    if (fd_ >= 0) {
      ::close(std::exchange(fd_, -1));
    }
    if (!temporary_.empty()) {
      ::unlink(temporary_.c_str());
      temporary_.clear();
    }
  }

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int fd_;
  // A file too large for the process's limit must fail its write, not end the program.
  IgnoredSignal sizeLimit_{SIGXFSZ};
};

std::filesystem::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return std::filesystem::current_path();
}

}  // namespace

FolderDrive::FolderDrive(const std::filesystem::path& root)
    : root_(std::filesystem::absolute(root)) {}

std::filesystem::path FolderDrive::hostPath(std::string_view dosPath) const {
  const auto lower = [](char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
  };
  if (dosPath.size() < kDriveLetter.size() || lower(dosPath[0]) != kDriveLetter[0] ||
      dosPath[1] != kDriveLetter[1]) {
    throw DriveFailure(std::string(dosPath) + ": not on drive c:");
  }
  std::filesystem::path path = root_;
  std::string_view rest = dosPath.substr(kDriveLetter.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\\');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (part.empty()) {
      continue;
    }
    // The program's own paths are plain; anything that could leave the folder is refused.
    if (part == "." || part == ".." || part.find('/') != std::string_view::npos) {
      throw DriveFailure(std::string(dosPath) + ": not a plain path");
    }
    path /= std::string(part);
  }
  return path;
}

std::unique_ptr<OutputFile> FolderDrive::openForOutput(std::string_view dosPath) {
  std::filesystem::path path = hostPath(dosPath);
  // Named after the file and the process, and created only where no file of that name is.
  std::filesystem::path temporary = path;
  std::string hiddenName = ".";
  hiddenName.append(path.filename().string()).append(".").append(std::to_string(::getpid()));
  temporary.replace_filename(hiddenName);
  ::unlink(temporary.c_str());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    throw DriveFailure(failureText(path, errno));
  }
  return std::make_unique<FolderFile>(std::move(path), std::move(temporary), fd);
}

void FolderDrive::makeDirectory(std::string_view dosPath) {
  const std::filesystem::path path = hostPath(dosPath);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) {
    throw DriveFailure(path.string() + ": " + error.message());
  }
}

std::filesystem::path defaultDriveFolder() {
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  std::filesystem::path data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    data = xdg;
  } else {
    data = homeFolder() / ".local" / "share";
  }
  return data / "quorvel" / "c";
}

}  // namespace quorvel::host::drive
