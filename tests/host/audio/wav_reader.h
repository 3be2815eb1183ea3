/*
 * Decodes a WAV file into samples and splits them into alternating stretches of sound and silence
 * with a measured pitch. readWav loads the file through fileBytes, compares its 44-byte header
 * with the expected values by littleEndian, and has samplesOf turn the data into numbers; its
 * result is what stretchesOf takes. A wrong header field is recorded as a test failure without
 * stopping, so samples still come back.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel::sound::testing {

inline std::vector<unsigned char> fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::uint32_t littleEndian(const std::vector<unsigned char>& bytes, std::size_t at,
                                  int width) {
  std::uint32_t value = 0;
  // The highest byte goes in first: 80 BB 00 00 with width 4 gives 0xBB80, or 48000. Reading past
  // the end throws, because of at().
  for (int byte = width - 1; byte >= 0; --byte) {
    value = value << 8 | bytes.at(at + static_cast<std::size_t>(byte));
  }
  return value;
}

// Raw 16-bit little-endian samples.
inline std::vector<std::int16_t> samplesOf(const std::vector<unsigned char>& bytes,
                                           std::size_t from, std::size_t count) {
  std::vector<std::int16_t> samples;
  for (std::size_t at = 0; at < count; ++at) {
    // The cast brings back the sign: bytes FF FF are read as 65535 and become -1.
    samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, from + 2 * at, 2)));
  }
  return samples;
}

// The samples of a 16-bit PCM mono 48000 Hz WAV file, checking every field of its header.
inline std::vector<std::int16_t> readWav(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = fileBytes(path);
  // A file that could not be opened arrives as no bytes and ends here too. Past this check, the
  // header offsets and the size subtractions below stay in range.
  if (bytes.size() < 44) {
    ADD_FAILURE() << "no WAV header";
    return {};
  }
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, 4), "RIFF");
  EXPECT_EQ(littleEndian(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(text.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(littleEndian(bytes, 16, 4), 16u);
  EXPECT_EQ(littleEndian(bytes, 20, 2), 1u) << "PCM";
  EXPECT_EQ(littleEndian(bytes, 22, 2), 1u) << "mono";
  EXPECT_EQ(littleEndian(bytes, 24, 4), 48000u);
  EXPECT_EQ(littleEndian(bytes, 28, 4), 96000u);
  EXPECT_EQ(littleEndian(bytes, 32, 2), 2u);
  EXPECT_EQ(littleEndian(bytes, 34, 2), 16u);
  EXPECT_EQ(text.substr(36, 4), "data");
  const std::uint32_t dataBytes = littleEndian(bytes, 40, 4);
  EXPECT_EQ(dataBytes, bytes.size() - 44);
  // The smaller of the declared and the actual size bounds the reading, so a wrong size field
  // cannot lead past the end. Halving drops an odd last byte.
  return samplesOf(bytes, 44, std::min<std::size_t>(dataBytes, bytes.size() - 44) / 2);
}

// A stretch of sound or of silence, with the pitch measured from the wave's rising edges.
struct Stretch {
  bool sounding;
  std::int64_t samples;
  double frequency;
};

inline std::vector<Stretch> stretchesOf(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> stretches;
  std::size_t at = 0;
  while (at < samples.size()) {
    // Silence is a sample of exactly 0, so even one such sample inside a wave ends the stretch.
    const bool sounding = samples[at] != 0;
    const std::size_t start = at;
    std::vector<std::size_t> risingEdges;
    while (at < samples.size() && (samples[at] != 0) == sounding) {
      // An edge needs two neighbours within this stretch, one negative and the next positive; at >
      // start also keeps at - 1 from going below 0.
      if (sounding && at > start && samples[at - 1] < 0 && samples[at] > 0) {
        risingEdges.push_back(at);
      }
      ++at;
    }
    double frequency = 0;
    // The edges enclose one period fewer than their number: edges at 100, 148 and 196 give 48000 *
    // 2 / 96 = 1000 Hz. With fewer than two there is nothing to measure and the frequency stays 0.
    if (risingEdges.size() >= 2) {
      frequency = 48000.0 * static_cast<double>(risingEdges.size() - 1) /
                  static_cast<double>(risingEdges.back() - risingEdges.front());
    }
    stretches.push_back(Stretch{sounding, static_cast<std::int64_t>(at - start), frequency});
  }
  return stretches;
}

}  // namespace quorvel::sound::testing
