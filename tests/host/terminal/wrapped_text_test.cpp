#include "host/terminal/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::host::terminal {
namespace {

struct WrapCase {
  std::string text;
  std::size_t width;
  std::vector<std::string> lines;

  friend void PrintTo(const WrapCase& example, std::ostream* out) {
    *out << '"' << example.text << "\" in " << example.width;
  }
};

class WrapAtBlanks : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapAtBlanks, BreaksBetweenWordsOnly) {
  EXPECT_EQ(wrapAtBlanks(GetParam().text, GetParam().width), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Notice, WrapAtBlanks,
    ::testing::Values(
        WrapCase{"Quorvel needs a window of at least 80x24 (this one is 60x20). Please make it "
                 "larger.",
                 60,
                 {"Quorvel needs a window of at least 80x24 (this one is",
                  "60x20). Please make it "
                  "larger."}},
        // A word that ends exactly at the edge stays on its line.
        WrapCase{"abc defg hi", 8, {"abc defg", "hi"}}, WrapCase{"fits whole", 10, {"fits whole"}},
        // Runs of blanks collapse where the line breaks, and at either end.
        WrapCase{"  one   two  ", 5, {"one", "two"}},
        // Only a word longer than a line is cut.
        WrapCase{"a 0123456789 b", 4, {"a", "0123", "4567", "89 b"}}, WrapCase{"", 10, {}}));

}  // namespace
}  // namespace quorvel::host::terminal
