#pragma once

#include <string>

namespace quorvel::testing {

// A bank of three records in the stored format: a short record 1, then two records numbered 20,
// the first with texts longer than a printed line, the second with an explanation that begins
// with a blank.
struct FixtureBank {
  static std::string longQuestion() {
    std::string text;
    for (int part = 0; part < 12; ++part) {
      text += "Tricky it ";  // 10 characters
    }
    return text;  // 120 characters
  }
  static std::string longExplanation() { return std::string(130, 'e'); }

  static std::string itemText() {
    return " 128,192,192,224,240,240,248,252,252,254,255,252,216,24,12,12\n"
           " 1,\"Which is heavier?\"\n"
           " \"a ton of bricks\"\n"
           " \"a ton of feathers\"\n"
           " \"both the same\"\n"
           " \"neither, really\"\n"
           " \"c\"\n"
           " \"A ton is a ton.\"\n"
           " 20,\"" +
           longQuestion() +
           "\"\n"
           " \"one\"\n"
           " \"two\"\n"
           " \"three\"\n"
           " \"four\"\n"
           " \"d\"\n"
           " \"" +
           longExplanation() +
           "\"\n"
           " 20,\"Second twenty?\"\n"
           " \"yes\"\n"
           " \"no\"\n"
           " \"maybe\"\n"
           " \"never\"\n"
           " \"a\"\n"
           " \" Leading blank.\"\n"
           " -99,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\"\n";
  }
};

}  // namespace quorvel::testing
