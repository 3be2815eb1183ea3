#include "host/posix/desktop_probe.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <string_view>

namespace quorvel::host::posix {
namespace {

// Where X servers on this machine listen: the socket of display N is this with N after it.
constexpr std::string_view kXSocketBase = "/tmp/.X11-unix/X";
constexpr int kXTcpPortBase = 6000;
constexpr int kLargestTcpPort = 65535;
constexpr const char* kLocalHost = "localhost";

bool connects(int family, const sockaddr* address, socklen_t length) {
  const int endpoint = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (endpoint < 0) {
    return false;
  }
  const bool connected = connect(endpoint, address, length) == 0;
  close(endpoint);
  return connected;
}

// An abstract socket's name starts with a zero byte and lives in no folder.
bool unixSocketAnswers(std::string_view path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;
  if (start + path.size() >= sizeof address.sun_path) {
    return false;
  }
  path.copy(address.sun_path + start, path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size());
  return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool tcpAnswers(const std::string& host, int port) {
  addrinfo wanted{};
  wanted.ai_family = AF_UNSPEC;
  wanted.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0) {
    return false;
  }
  bool answered = false;
  for (const addrinfo* at = found; at != nullptr && !answered; at = at->ai_next) {
    answered = connects(at->ai_family, at->ai_addr, at->ai_addrlen);
  }
  freeaddrinfo(found);
  return answered;
}

// DISPLAY is [protocol/][host]:number[.screen], read as the X client library reads it. A display
// of this machine (no host, or "unix") is the server's socket, abstract first, then in the
// socket folder, and without a protocol also TCP here; a display of another host is TCP there.
bool xServerAnswers(std::string_view display) {
  std::string_view protocol;
  if (const std::size_t slash = display.rfind('/'); slash != std::string_view::npos) {
    protocol = display.substr(0, slash);
    display.remove_prefix(slash + 1);
  }
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  const std::string host(display.substr(0, colon));
  const std::string_view digits = display.substr(colon + 1);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end == digits.data() || number < 0 ||
      (end != digits.data() + digits.size() && *end != '.')) {
    return false;
  }
  const int port = kXTcpPortBase + number;
  const bool hasTcpPort = port <= kLargestTcpPort;
  if (protocol != "unix" && !host.empty() && host != "unix") {
    return hasTcpPort && tcpAnswers(host, port);
  }
  const std::string socket = std::string(kXSocketBase) + std::to_string(number);
  return unixSocketAnswers(socket, true) || unixSocketAnswers(socket, false) ||
         (protocol.empty() && host.empty() && hasTcpPort && tcpAnswers(kLocalHost, port));
}

// WAYLAND_DISPLAY is a socket's path, or its name in the user's runtime folder.
bool compositorAnswers(const std::string& name, const std::optional<std::string>& runtimeFolder) {
  if (name.starts_with('/')) {
    return unixSocketAnswers(name, false);
  }
  if (!runtimeFolder || !runtimeFolder->starts_with('/')) {
    return false;
  }
  return unixSocketAnswers(*runtimeFolder + "/" + name, false);
}

}  // namespace

bool desktopAnswers(const EnvironmentLookup& environment) {
  const std::optional<std::string> wayland = environment("WAYLAND_DISPLAY");
  if (wayland && compositorAnswers(*wayland, environment("XDG_RUNTIME_DIR"))) {
    return true;
  }
  const std::optional<std::string> x = environment("DISPLAY");
  return x && xServerAnswers(*x);
}

}  // namespace quorvel::host::posix
