#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>

namespace quorvel::bench {

// The CPU time a process has used, as the scheduler counts it: in nanoseconds, where the clock
// ticks of /proc/PID/stat are 10 ms coarse.
inline std::chrono::nanoseconds scheduledTime(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long onCpu = 0;
  schedstat >> onCpu;
  return std::chrono::nanoseconds(onCpu);
}

// A line of /proc/PID/status such as VmHWM, in bytes.
inline std::size_t statusBytes(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(name + ":")) {
      return std::stoul(line.substr(name.size() + 1)) * 1024;
    }
  }
  return 0;
}

}  // namespace quorvel::bench
