#include "host/terminal/terminal_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace quorvel::host::terminal {

using posix::WriteEnd;
using posix::WriteResult;

namespace {

using namespace std::chrono_literals;

// A terminal of its own: the program's side, and the side a terminal emulator reads.
class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&reader, &terminal, nullptr, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(terminal, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
    ASSERT_EQ(pipe(wake), 0);
  }
  void TearDown() override {
    for (const int fd : {reader, terminal, wake[0], wake[1]}) {
      close(fd);
    }
  }
  std::string readBack(std::size_t count) const {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = read(reader, bytes.data() + got, count - got);
      if (n <= 0) {
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }
  // Fills the terminal's buffers until it takes no more: an emulator that stopped reading.
  void fillUp() const {
    const int flags = fcntl(terminal, F_GETFL);
    fcntl(terminal, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    // The kernel moves written bytes on behind the writer's back, making room again for a
    // while: full is when no room has come for a good moment.
    pollfd room{terminal, POLLOUT, 0};
    do {
      while (write(terminal, block.data(), block.size()) > 0) {
      }
    } while (poll(&room, 1, 200) > 0);
    fcntl(terminal, F_SETFL, flags);
  }

  int reader = -1;
  int terminal = -1;
  int wake[2] = {-1, -1};
};

TEST_F(PseudoTerminal, WritesEverythingAndLeavesTheTerminalBlocking) {
  const WriteResult result = writeToTerminal(terminal, "hello", wake[0]);
  EXPECT_EQ(result.end, WriteEnd::done);
  EXPECT_EQ(result.written, 5u);
  EXPECT_EQ(readBack(5), "hello");
  EXPECT_EQ(fcntl(terminal, F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(PseudoTerminal, OutputHeldByFlowControlIsLetGo) {
  ASSERT_EQ(tcflow(terminal, TCOOFF), 0);
  EXPECT_EQ(writeToTerminal(terminal, "after the stop", wake[0]).end, WriteEnd::done);
  EXPECT_EQ(readBack(14), "after the stop");
}

TEST_F(PseudoTerminal, ATerminalThatTakesNothingCountsAsGoneAfterThePatience) {
  fillUp();
  EXPECT_EQ(writeToTerminal(terminal, "more", wake[0], 20ms).end, WriteEnd::timedOut);
  EXPECT_EQ(fcntl(terminal, F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(PseudoTerminal, ASignalOnTheWakeDescriptorCutsTheWaitShort) {
  fillUp();
  ASSERT_EQ(write(wake[1], "!", 1), 1);
  EXPECT_EQ(writeToTerminal(terminal, "more", wake[0], 60s).end, WriteEnd::woken);
}

}  // namespace
}  // namespace quorvel::host::terminal
