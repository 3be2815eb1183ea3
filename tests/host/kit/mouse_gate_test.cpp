/*
 * Sends presses, motions and releases through MouseGate and checks which come out and where. The
 * gate remembers whether it let the last press through, so the calls within a test depend on their
 * order and each test starts with a new gate. The rows show a screen of 25 rows by 80 columns,
 * counted from 1.
 */
#include "host/kit/mouse_gate.h"

#include <gtest/gtest.h>

namespace quorvel::host::kit {
namespace {

constexpr MouseEvent press(int row, int column) {
  return {MouseAction::press, row, column};
}
constexpr MouseEvent release(int row, int column) {
  return {MouseAction::release, row, column};
}
constexpr MouseEvent motion(int row, int column) {
  return {MouseAction::motion, row, column};
}

TEST(MouseGate, PassesClicksOnTheScreenAndClampsWhatLeavesIt) {
  MouseGate gate;
  EXPECT_EQ(gate.pass(press(25, 80), false), press(25, 80));
  EXPECT_EQ(gate.pass(motion(40, 120), false), motion(25, 80));
  // The button went up outside the screen: the driver still hears of it.
  EXPECT_EQ(gate.pass(release(40, 120), false), release(25, 80));
}

TEST(MouseGate, IgnoresPressesBesideTheScreenAndTheirReleases) {
  MouseGate gate;
  EXPECT_EQ(gate.pass(press(26, 10), false), std::nullopt);
  EXPECT_EQ(gate.pass(release(26, 10), false), std::nullopt);
  EXPECT_EQ(gate.pass(press(3, 81), false), std::nullopt);
  // This release is on the screen, but its press was beside it, so it is dropped as well.
  EXPECT_EQ(gate.pass(release(3, 5), false), std::nullopt);
}

TEST(MouseGate, IgnoresClicksAndMotionWhileHeldButNotTheEndOfAnEarlierClick) {
  MouseGate gate;
  EXPECT_EQ(gate.pass(press(4, 4), false), press(4, 4));
  EXPECT_EQ(gate.pass(motion(5, 5), true), std::nullopt);
  // The press went through before the hold, so its release must follow, or the button would seem
  // to stay down.
  EXPECT_EQ(gate.pass(release(5, 5), true), release(5, 5));
  EXPECT_EQ(gate.pass(press(6, 6), true), std::nullopt);
  EXPECT_EQ(gate.pass(release(6, 6), true), std::nullopt);
  // The hold is over, yet the press at this place was dropped during it, so a release alone must
  // not appear.
  EXPECT_EQ(gate.pass(release(6, 6), false), std::nullopt);
}

}  // namespace
}  // namespace quorvel::host::kit
