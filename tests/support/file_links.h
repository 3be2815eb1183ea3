#pragma once

#include <filesystem>

namespace quorvel::testing {

// The two ways a second name can reach a file, for the tests of code that must not write
// through either.
inline void symbolicLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::filesystem::create_symlink(target, link);
}
inline void hardLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::filesystem::create_hard_link(target, link);
}

}  // namespace quorvel::testing
