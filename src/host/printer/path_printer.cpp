#include "host/printer/path_printer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "host/posix/ignored_signal.h"
#include "host/posix/posix_io.h"

namespace quorvel::host::printer {

using posix::errorText;
using posix::FileDescriptor;
using posix::IgnoredSignal;
using posix::writeToDevice;

namespace {

// Counts only when the open creates the file: a umask of 022 leaves 0644.
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
constexpr const char* kSharedFile = "another link shares the file";

class PathJob : public PrintJob {
 public:
  PathJob(const std::filesystem::path& path, std::chrono::milliseconds timeOut, PathOrigin origin,
          EndRequests* endRequests)
      : name_(path.string()), timeOut_(timeOut), endRequests_(endRequests) {
    // Non-blocking, so a device that takes nothing runs into the time-out instead of hanging.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC |
                      (origin == PathOrigin::standIn ? O_NOFOLLOW : 0);
    device_ = FileDescriptor(::open(path.c_str(), flags, kNewFileMode));
    if (!device_.isOpen()) {
      throw PrinterFailure(PrinterFailureKind::deviceMissing, name_ + ": " + errorText(errno));
    }
    if (origin == PathOrigin::standIn) {
      struct stat status {};
      // Asked of the open descriptor rather than the path, so the answer is about the very file
      // the job writes to. O_NOFOLLOW stops a symbolic link as the last part of the path, but not
      // a second hard link.
      if (::fstat(device_.get(), &status) != 0 || status.st_nlink != 1) {
        throw PrinterFailure(PrinterFailureKind::deviceMissing, name_ + ": " + kSharedFile);
      }
    }
  }

  void write(std::string_view bytes) override {
    // A file that reaches the process's size limit is a device error, not the end of the game.
    const IgnoredSignal sizeLimit(SIGXFSZ);
    writeToDevice(device_.get(), bytes, timeOut_, name_, endRequests_);
  }

  void finish() override {
    // Destroying the job closes the descriptor as well, but drops the error, so only finish() can
    // tell of it.
    if (const int error = device_.close(); error != 0) {
      throw PrinterFailure(PrinterFailureKind::deviceError, name_ + ": " + errorText(error));
    }
  }

 private:
  std::string name_;
  std::chrono::milliseconds timeOut_;
  EndRequests* endRequests_;
  FileDescriptor device_;
};

}  // namespace

PathPrinter::PathPrinter(std::filesystem::path path, std::chrono::milliseconds timeOut,
                         PathOrigin origin, EndRequests* endRequests)
    : path_(std::move(path)), timeOut_(timeOut), origin_(origin), endRequests_(endRequests) {}

std::unique_ptr<PrintJob> PathPrinter::beginJob() {
  return std::make_unique<PathJob>(path_, timeOut_, origin_, endRequests_);
}

}  // namespace quorvel::host::printer
