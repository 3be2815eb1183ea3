#include "host/posix/desktop_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace quorvel::host::posix {
namespace {

namespace fs = std::filesystem;

// Display numbers far above those a test's X server takes (Xvfb -displayfd counts up from 0).
constexpr int kFirstNumber = 5800;
constexpr int kLastNumber = 5999;
constexpr int kXTcpPortBase = 6000;

// A socket bound to an X server's or a compositor's address. Bound alone it holds the address
// and refuses connections, so that no test running beside this one can take it; listening, it
// takes connections and never answers: all that the probe looks for.
class Endpoint {
 public:
  Endpoint() = default;
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;
  ~Endpoint() {
    if (socket_ >= 0) {
      close(socket_);
    }
  }

  // The X server of display `number` on this machine, at its abstract socket.
  bool bindAsXServer(int number) {
    return bindUnix("/tmp/.X11-unix/X" + std::to_string(number), true);
  }
  bool bindAt(const fs::path& path) { return bindUnix(path.string(), false); }
  bool bindOnTcp(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return take(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  bool answer() const { return listen(socket_, 16) == 0; }

 private:
  bool bindUnix(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t start = abstract ? 1 : 0;
    path.copy(address.sun_path + start, path.size());
    return take(AF_UNIX, reinterpret_cast<const sockaddr*>(&address),
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size()));
  }
  bool take(int family, const sockaddr* address, socklen_t length) {
    socket_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return socket_ >= 0 && bind(socket_, address, length) == 0;
  }

  int socket_ = -1;
};

// A display number held both ways (local socket and TCP port) for the whole test.
struct DisplayNumber {
  bool take(int wanted) {
    number = wanted;
    return local.bindAsXServer(number) && tcp.bindOnTcp(kXTcpPortBase + number);
  }
  int number = 0;
  Endpoint local;
  Endpoint tcp;
};

struct ProbeCase {
  const char* what;
  std::map<std::string, std::string> environment;
  bool answers;
};

// Three display numbers of this machine: one whose X server listens on its local socket, one
// that listens on TCP only, and one where nothing listens; and a Wayland compositor's socket in
// a runtime folder.
class DesktopProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::size_t taken = 0;
    for (int number = kFirstNumber; number <= kLastNumber && taken < numbers_.size(); ++number) {
      numbers_[taken] = std::make_unique<DisplayNumber>();
      if (numbers_[taken]->take(number)) {
        ++taken;
      }
    }
    ASSERT_EQ(taken, numbers_.size()) << "no free display numbers";
    local_ = numbers_[0]->number;
    tcpOnly_ = numbers_[1]->number;
    dead_ = numbers_[2]->number;
    ASSERT_TRUE(numbers_[0]->local.answer());
    ASSERT_TRUE(numbers_[1]->tcp.answer());
    ASSERT_TRUE(compositor_.bindAt(runtime_.path() / "wayland-test") && compositor_.answer());
  }

  bool probe(const std::map<std::string, std::string>& environment) const {
    return desktopAnswers([&environment](const char* name) -> std::optional<std::string> {
      const auto found = environment.find(name);
      return found == environment.end() ? std::nullopt : std::optional(found->second);
    });
  }

  std::string display(const std::string& before, int number, const std::string& after = "") {
    return before + ":" + std::to_string(number) + after;
  }

  std::array<std::unique_ptr<DisplayNumber>, 3> numbers_;
  int local_ = 0;
  int tcpOnly_ = 0;
  int dead_ = 0;
  quorvel::testing::TemporaryFolder runtime_;
  Endpoint compositor_;
};

TEST_F(DesktopProbe, FindsTheXServerWhereDisplayPoints) {
  const ProbeCase cases[] = {
      {"local", {{"DISPLAY", display("", local_)}}, true},
      {"local, with a screen", {{"DISPLAY", display("", local_, ".0")}}, true},
      {"local by the name unix", {{"DISPLAY", display("unix", local_)}}, true},
      {"local by the protocol unix", {{"DISPLAY", display("unix/", local_)}}, true},
      {"over TCP to this host", {{"DISPLAY", display("localhost", tcpOnly_)}}, true},
      {"over TCP to an address", {{"DISPLAY", display("127.0.0.1", tcpOnly_, ".0")}}, true},
      {"over TCP by the protocol", {{"DISPLAY", display("tcp/localhost", tcpOnly_)}}, true},
      // Without a protocol a local display is also looked for on TCP, as X clients do.
      {"local, found on TCP", {{"DISPLAY", display("", tcpOnly_)}}, true},
      {"unix only, where TCP answers", {{"DISPLAY", display("unix/", tcpOnly_)}}, false},
      {"TCP, where only the local socket answers",
       {{"DISPLAY", display("localhost", local_)}},
       false},
      {"a display with no server", {{"DISPLAY", display("", dead_)}}, false},
      {"no number", {{"DISPLAY", ":"}}, false},
      {"no colon", {{"DISPLAY", std::to_string(local_)}}, false},
      {"not a number", {{"DISPLAY", ":zero"}}, false},
      {"nothing named", {}, false},
  };
  for (const ProbeCase& test : cases) {
    EXPECT_EQ(probe(test.environment), test.answers) << test.what;
  }
}

TEST_F(DesktopProbe, FindsTheCompositorWhereWaylandDisplayPoints) {
  const std::string runtime = runtime_.path().string();
  const ProbeCase cases[] = {
      {"in the runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", runtime}},
       true},
      {"by its path", {{"WAYLAND_DISPLAY", runtime + "/wayland-test"}}, true},
      {"without a runtime folder", {{"WAYLAND_DISPLAY", "wayland-test"}}, false},
      {"with a relative runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", "run"}},
       false},
      {"not there", {{"WAYLAND_DISPLAY", "wayland-gone"}, {"XDG_RUNTIME_DIR", runtime}}, false},
      {"not there, but the X server is",
       {{"WAYLAND_DISPLAY", "wayland-gone"},
        {"XDG_RUNTIME_DIR", runtime},
        {"DISPLAY", display("", local_)}},
       true},
      {"neither there",
       {{"WAYLAND_DISPLAY", "wayland-gone"},
        {"XDG_RUNTIME_DIR", runtime},
        {"DISPLAY", display("", dead_)}},
       false},
  };
  for (const ProbeCase& test : cases) {
    EXPECT_EQ(probe(test.environment), test.answers) << test.what;
  }
}

}  // namespace
}  // namespace quorvel::host::posix
