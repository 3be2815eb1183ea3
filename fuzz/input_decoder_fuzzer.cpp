// The terminal's input decoder on any byte stream. It never crashes; how the bytes are split into
// reads changes nothing; and a mouse report, whole or broken off, turns into at most one mouse
// event and never into a key: the bytes after it decode as if it had not been there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "host/terminal/input_decoder.h"

namespace {

using quorvel::fuzz::require;
using quorvel::host::KeyEvent;
using quorvel::host::MouseEvent;
using quorvel::host::terminal::InputDecoder;
using quorvel::host::terminal::TerminalInput;

enum class Form { anyBytes, sgrReport, sgrBrokenOff, x10Report };

constexpr std::string_view kSgrStart = "\x1B[<";
constexpr std::string_view kX10Start = "\x1B[M";
constexpr std::string_view kSgrParameterBytes = "0123456789;";
constexpr std::size_t kX10Bytes = 3;
// No terminal sends a key sequence or mouse report longer than this.
constexpr std::size_t kLongestReport = 32;
constexpr std::size_t kLongestRead = 8;

// Where the stream is cut into reads: lengths of 1 to 8 bytes from a small generator.
class Reads {
 public:
  explicit Reads(std::uint32_t seed) : state_(seed) {}
  std::size_t nextLength() {
    state_ = state_ * 1664525U + 1013904223U;
    return 1 + (state_ >> 24) % kLongestRead;
  }

 private:
  std::uint32_t state_;
};

// Feeds the stream in reads as `cuts` gives them, from `offset` of the whole stream on, then lets
// the escape delay run out.
std::vector<TerminalInput> decode(std::string_view stream, const std::vector<std::size_t>& cuts,
                                  std::size_t offset) {
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  std::size_t at = 0;
  for (const std::size_t cut : cuts) {
    if (cut <= offset + at) {
      continue;
    }
    const std::size_t end = std::min(cut - offset, stream.size());
    decoder.feed(stream.substr(at, end - at), out);
    at = end;
  }
  decoder.feed(stream.substr(at), out);
  decoder.timeOut(out);
  for (const TerminalInput& input : out) {
    if (const auto* mouse = std::get_if<MouseEvent>(&input)) {
      require(mouse->row >= 1 && mouse->column >= 1, "a mouse cell counts from 1");
    }
  }
  return out;
}

std::vector<std::size_t> cutsOf(std::size_t length, std::uint32_t seed) {
  Reads reads(seed);
  std::vector<std::size_t> cuts;
  for (std::size_t at = reads.nextLength(); at < length; at += reads.nextLength()) {
    cuts.push_back(at);
  }
  return cuts;
}

bool isKey(const TerminalInput& input) {
  return std::holds_alternative<KeyEvent>(input);
}

// A report of the form, built from the fuzzer's bytes; empty when the tail cannot follow it.
std::string reportOf(Form form, std::string_view bytes, std::string_view tail) {
  std::string report;
  if (form == Form::x10Report) {
    if (bytes.size() < kX10Bytes) {
      return {};
    }
    return std::string(kX10Start) + std::string(bytes.substr(0, kX10Bytes));
  }
  report = kSgrStart;
  for (const char byte : bytes) {
    report += kSgrParameterBytes[static_cast<std::uint8_t>(byte) % kSgrParameterBytes.size()];
  }
  if (form == Form::sgrReport) {
    report += !bytes.empty() && (bytes.back() & 1) != 0 ? 'm' : 'M';
    return report;
  }
  // Broken off, within the length of a real report (longer ones are noise, dropped up to their
  // final byte): whatever comes next is no part of a report.
  if (report.size() >= kLongestReport) {
    return {};
  }
  if (!tail.empty() && (kSgrParameterBytes.find(tail.front()) != std::string_view::npos ||
                        tail.front() == 'M' || tail.front() == 'm')) {
    return {};
  }
  return report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const auto form = static_cast<Form>(data[0] & 3);
  const std::uint32_t seed = data[0] >> 2;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  if (form == Form::anyBytes) {
    const std::vector<TerminalInput> whole = decode(rest, {}, 0);
    require(decode(rest, cutsOf(rest.size(), seed), 0) == whole,
            "the same bytes in other reads decode the same");
    return 0;
  }

  const std::size_t reportBytes =
      std::min<std::size_t>(static_cast<std::uint8_t>(rest[0]) % 32, rest.size() - 1);
  const std::string_view tail = rest.substr(1 + reportBytes);
  const std::string report = reportOf(form, rest.substr(1, reportBytes), tail);
  if (report.empty()) {
    return 0;
  }
  const std::string stream = report + std::string(tail);
  const std::vector<std::size_t> cuts = cutsOf(stream.size(), seed);

  const std::vector<TerminalInput> fromReport = decode(report, {}, 0);
  require(fromReport.size() <= 1, "a report is one mouse event at most");
  require(fromReport.empty() || !isKey(fromReport.front()), "a report is never a key");
  std::vector<TerminalInput> expected = fromReport;
  const std::vector<TerminalInput> fromTail = decode(tail, cuts, report.size());
  expected.insert(expected.end(), fromTail.begin(), fromTail.end());
  require(decode(stream, cuts, 0) == expected, "the bytes after a report decode on their own");
  return 0;
}
