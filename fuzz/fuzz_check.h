#pragma once

#include <cstdio>
#include <cstdlib>

namespace quorvel::fuzz {

// A property of the code under test that an input broke: libFuzzer keeps the input as a crash.
inline void require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "broken: %s\n", property);
    std::abort();
  }
}

}  // namespace quorvel::fuzz
