/*
 * Fills each line with as many words as fit, then starts the next.
 */
#include "host/terminal/wrapped_text.h"

namespace quorvel::host::terminal {

std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  // Cutting a word by zero characters would never end.
  if (width == 0) {
    return lines;
  }
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view word = text.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      const std::size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (needed <= width) {
        line += line.empty() ? "" : " ";
        line += word;
        word = {};
      } else if (!line.empty()) {
        // The word is kept and tried again on the empty line. With width 4, "ab cdefg" gives "ab",
        // "cdef", "g".
        lines.push_back(std::move(line));
        // A moved-from string has no certain content, and the loop relies on line.empty().
        line.clear();
      } else {
        lines.emplace_back(word.substr(0, width));
        word.remove_prefix(width);
      }
    }
  }
  if (!line.empty()) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace quorvel::host::terminal
