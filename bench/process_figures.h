#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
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

// User and system time from /proc/PID/stat (fields 14 and 15), in clock ticks.
inline long cpuTicks(pid_t pid) {
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  // The command name may hold blanks; the fields after it do not.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long userTicks = 0;
  long systemTicks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) {
      userTicks = std::stol(field);
    } else if (number == 15) {
      systemTicks = std::stol(field);
    }
  }
  return userTicks + systemTicks;
}

inline long ticksPerSecond() {
  return sysconf(_SC_CLK_TCK);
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
