#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes; g++ ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace quorvel::soak {

// Bytes the program holds on the heap right now. AddressSanitizer keeps freed blocks in
// quarantine and has an allocator of its own, so there only its count of live bytes tells.
inline std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 usage = mallinfo2();
  return usage.uordblks + usage.hblkhd;
#endif
}

// The resident set, from the kernel's page count.
inline std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t totalPages = 0;
  std::size_t residentPages = 0;
  statm >> totalPages >> residentPages;
  return residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace quorvel::soak
