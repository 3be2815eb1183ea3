#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/console_fixture.h"
#include "support/temporary_folder.h"

namespace quorvel::testing {

// The console on the headless host, in the quiz's colours: black on light grey.
struct ConsoleOnHeadless : ConsoleFixture {
  ConsoleOnHeadless() {
    console.setColour(0, 7);
    console.clearScreen();
  }

  // Rows other than these hold nothing but blanks.
  bool blankExcept(std::initializer_list<int> rows) const {
    for (int rowNumber = 1; rowNumber <= host::kScreenRows; ++rowNumber) {
      if (std::find(rows.begin(), rows.end(), rowNumber) == rows.end() &&
          row(rowNumber) != std::string(host::kScreenColumns, ' ')) {
        return false;
      }
    }
    return true;
  }
};

// Printed or exported bytes as lines; every line must end with CR LF, and no CR or LF stands
// anywhere else.
inline std::vector<std::string> crLfLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      throw std::runtime_error("bytes after the last line end");
    }
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_of("\r\n") != std::string_view::npos) {
      throw std::runtime_error("a lone CR or LF");
    }
    lines.emplace_back(line);
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

// Names the cases of a table after their `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return std::string(test.param.name);
  }
};

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace quorvel::testing
