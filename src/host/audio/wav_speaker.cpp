#include "host/audio/wav_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "host/posix/ignored_signal.h"
#include "host/posix/write_all.h"

namespace quorvel::host::audio {

using posix::IgnoredSignal;
using posix::writeAll;
using posix::WriteResult;

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kBytesPerSample = kBitsPerSample / 8;
constexpr std::size_t kHeaderBytes = 44;
constexpr off_t kRiffSizeOffset = 4;
constexpr off_t kDataSizeOffset = 40;
// The RIFF size counts everything after its own field: the rest of the header and the data.
constexpr std::uint32_t kRiffSizeBeforeData = kHeaderBytes - 8;
// The mask rounds down to whole samples: 4294967295 - 36 = 4294967259 becomes 4294967258. Keeping
// dataBytes_ within this also keeps the RIFF size from overflowing its 32 bits.
constexpr std::uint32_t kLargestData =
    (std::numeric_limits<std::uint32_t>::max() - kRiffSizeBeforeData) & ~(kBytesPerSample - 1);
constexpr std::size_t kChunkSamples = 4096;

// WAV is little-endian whatever the machine. Fields are put into fixed arrays: nothing is
// allocated for the header that is rewritten after every tone.
class LittleEndian {
 public:
  // Only views the caller's array, which must outlive this object and have room for every field
  // put in.
  explicit LittleEndian(std::span<unsigned char> bytes) : bytes_(bytes) {}

  void text(std::string_view chars) {
    for (const char c : chars) {
      bytes_[at_++] = static_cast<unsigned char>(c);
    }
  }
  void u16(std::uint16_t value) {
    bytes_[at_++] = static_cast<unsigned char>(value & 0xFF);
    bytes_[at_++] = static_cast<unsigned char>(value >> 8);
  }
  // Low half first: 48000, or 0x0000BB80, goes out as 80 BB 00 00.
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xFFFF));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
  std::size_t size() const { return at_; }

 private:
  std::span<unsigned char> bytes_;
  std::size_t at_ = 0;
};

std::string_view asText(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// pwrite leaves the descriptor's file offset alone, so after a header field is patched the next
// samples still follow the last ones.
void writeAt(int fd, off_t offset, std::uint32_t value) {
  std::array<unsigned char, 4> bytes;
  LittleEndian field(bytes);
  field.u32(value);
  while (::pwrite(fd, bytes.data(), bytes.size(), offset) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::unique_ptr<WavSpeaker> WavSpeaker::open(const std::filesystem::path& path,
                                             std::error_code& error) {
  // Opened before the screen is up: waiting there for a pipe's reader would hold the game with
  // nothing to show why.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::error_code(errno, std::system_category());
    return nullptr;
  }
  // Once open, a reader that is slow to take the sound is waited for, like a slow disk.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::array<unsigned char, kHeaderBytes> bytes;
  LittleEndian header(bytes);
  header.text("RIFF");
  header.u32(kRiffSizeBeforeData);
  header.text("WAVE");
  header.text("fmt ");
  header.u32(16);
  header.u16(kPcmFormat);
  header.u16(kChannels);
  header.u32(static_cast<std::uint32_t>(kSampleRate));
  header.u32(static_cast<std::uint32_t>(kSampleRate) * kChannels * kBytesPerSample);
  header.u16(static_cast<std::uint16_t>(kChannels * kBytesPerSample));
  header.u16(kBitsPerSample);
  header.text("data");
  header.u32(0);
  const WriteResult written = writeAll(fd, asText(bytes));
  if (header.size() != kHeaderBytes || written.written != kHeaderBytes) {
    error = std::error_code(written.error != 0 ? written.error : EIO, std::system_category());
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<WavSpeaker>(new WavSpeaker(fd));
}

WavSpeaker::~WavSpeaker() {
  ::close(fd_);
}

void WavSpeaker::queueTone(int frequency, std::int64_t samples) {
  if (failed_ || samples <= 0) {
    return;
  }
  // A file that reaches the process's size limit must end the sound, not the game.
  const IgnoredSignal sizeLimit(SIGXFSZ);
  // Samples go before sizes: if the program ends in between, the header declares less data than
  // the file holds, not more.
  writeSamples(frequency, samples);
  writeSizes();
}

void WavSpeaker::writeSamples(int frequency, std::int64_t samples) {
  // A file past 4 GiB cannot say its size: the sound beyond that is left out.
  const std::int64_t room = (kLargestData - dataBytes_) / kBytesPerSample;
  std::int64_t left = std::min(samples, room);
  // The part that still fits is written below; setting failed_ here stops only the tones after
  // this one.
  if (left < samples) {
    failed_ = true;
  }
  std::array<std::int16_t, kChunkSamples> chunk;
  std::array<unsigned char, kChunkSamples * kBytesPerSample> bytes;
  while (left > 0) {
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(kChunkSamples)));
    wave_.generate(frequency, std::span(chunk).first(count));
    // The cast keeps the two's complement bits: -8192 becomes 0xE000 and is stored as 00 E0.
    for (std::size_t at = 0; at < count; ++at) {
      const auto sample = static_cast<std::uint16_t>(chunk[at]);
      bytes[2 * at] = static_cast<unsigned char>(sample & 0xFF);
      bytes[2 * at + 1] = static_cast<unsigned char>(sample >> 8);
    }
    const std::size_t wanted = count * kBytesPerSample;
    // If 4097 of 8192 bytes get written, dataBytes_ grows by 4096 and the odd byte stays outside
    // the declared size.
    const std::size_t written = writeAll(fd_, asText(std::span(bytes).first(wanted))).written;
    // Only whole samples count, so the data stays aligned.
    dataBytes_ += static_cast<std::uint32_t>(written & ~std::size_t{kBytesPerSample - 1});
    if (written < wanted) {
      failed_ = true;
      break;
    }
    left -= static_cast<std::int64_t>(count);
  }
}

void WavSpeaker::writeSizes() {
  writeAt(fd_, kRiffSizeOffset, kRiffSizeBeforeData + dataBytes_);
  writeAt(fd_, kDataSizeOffset, dataBytes_);
}

}  // namespace quorvel::host::audio
