/*
 * Gathers a file's bytes in memory and hands them to the page in one call at close, so a file that
 * is never closed offers no download.
 */
#include "host/web/web_drive.h"

#include <string>
#include <utility>

#include "host/web/page.h"

namespace quorvel::host::web {
namespace {

class DownloadFile : public OutputFile {
 public:
  explicit DownloadFile(std::string name) : name_(std::move(name)) {}

  void write(std::string_view bytes) override { bytes_ += bytes; }

  void close() override {
    if (closed_) {
      return;
    }
    // Set before the call, so closing again after a failure returns quietly instead of offering
    // the file twice.
    closed_ = true;
    if (!quorvel_page_download(name_.c_str(), reinterpret_cast<const std::uint8_t*>(bytes_.data()),
                               bytes_.size())) {
      throw DriveFailure("the page cannot offer " + name_ + " as a download");
    }
  }

 private:
  std::string name_;
  std::string bytes_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<OutputFile> WebDrive::openForOutput(std::string_view dosPath) {
  return std::make_unique<DownloadFile>(hostPath(dosPath).string());
}

std::filesystem::path WebDrive::hostPath(std::string_view dosPath) const {
  // A backslash or a colon ends the directory part: C:\DATA\A.TXT and C:A.TXT both give A.TXT.
  const std::size_t separator = dosPath.find_last_of("\\:");
  return std::string(separator == std::string_view::npos ? dosPath : dosPath.substr(separator + 1));
}

}  // namespace quorvel::host::web
