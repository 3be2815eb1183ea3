/*
 * Checks the mouse from both ends: events are delivered to PcServices, and Mouse is asked what it
 * makes of them. PcServices keeps the press and release counts, the visibility counter and the
 * loaded glyph, and drawInto puts the pointer into a frame. MouseFixture resets the mouse first,
 * so its tests start with the pointer hidden. The last tests call the mouse interrupt directly to
 * look at the registers.
 */
#include <gtest/gtest.h>

#include "ui/mouse.h"
#include "ui/pc_services.h"

namespace quorvel::ui {
namespace {

using host::MouseAction;
using host::MouseEvent;

TEST(PixelToCell, RoundsHalvesToTheEvenCell) {
  const std::pair<std::int16_t, int> examples[] = {{0, 1}, {4, 2}, {12, 2}, {20, 4}, {632, 80}};
  for (const auto& [x, column] : examples) {
    EXPECT_EQ(pixelToCell(x, x).column, column) << "x " << x;
    EXPECT_EQ(pixelToCell(x, x).row, column) << "y " << x;
  }
}

struct MouseFixture {
  MouseFixture() { mouse.mouseReset(); }
  PcServices services{true};
  Mouse mouse{services};
};

TEST(Mouse, CountsPressesAndReleasesUntilAskedAndKeepsTheLastPress) {
  MouseFixture fixture;
  fixture.services.deliverMouse({MouseAction::press, 3, 5});
  fixture.services.deliverMouse({MouseAction::release, 3, 5});
  fixture.services.deliverMouse({MouseAction::press, 21, 72});
  fixture.services.deliverMouse({MouseAction::motion, 2, 2});

  EXPECT_EQ(fixture.mouse.mousePressInfo(), 2);
  // Column 72 is reported as pixel 71 * 8 = 568, the left edge of its cell; the later motion to 2,
  // 2 does not replace it.
  EXPECT_EQ(fixture.mouse.reportedX(), 71 * 8);
  EXPECT_EQ(fixture.mouse.reportedY(), 20 * 8);
  EXPECT_EQ(fixture.mouse.mousePressInfo(), 0) << "a request clears its count";
  EXPECT_EQ(fixture.mouse.reportedX(), 71 * 8) << "the last press stays reported";
  EXPECT_EQ(fixture.mouse.mouseReleaseInfo(), 1);
  EXPECT_EQ(fixture.mouse.mouseReleaseInfo(), 0);
}

TEST(Mouse, VisibilityCounterNeverRisesAboveZero) {
  MouseFixture fixture;
  EXPECT_EQ(fixture.services.visibility(), -1) << "hidden after the reset";
  fixture.mouse.mouseShow();
  fixture.mouse.mouseShow();
  EXPECT_EQ(fixture.services.visibility(), 0);
  fixture.mouse.mouseHide();
  fixture.mouse.mouseHide();
  fixture.mouse.mouseShow();
  // The second show stopped at 0, two hides went down to -2, and one show brings it back only to
  // -1, still hidden.
  EXPECT_EQ(fixture.services.visibility(), -1);
}

TEST(Mouse, PointerShowsAsCharacter64OnlyWhileVisible) {
  MouseFixture fixture;
  fixture.mouse.setTextPointer();
  fixture.services.deliverMouse({MouseAction::motion, 7, 30});
  host::Frame frame;
  frame.screen.at(7, 30) = host::Cell{'x', 0, 7};

  // drawInto changes the frame it is given, so each case draws into its own copy.
  host::Frame hidden = frame;
  fixture.services.drawInto(hidden);
  EXPECT_EQ(hidden.screen.at(7, 30), (host::Cell{'x', 0, 7}));

  fixture.mouse.mouseShow();
  host::Frame shown = frame;
  fixture.services.drawInto(shown);
  // The pointer replaces the character and its foreground; background 7 stays.
  EXPECT_EQ(shown.screen.at(7, 30), (host::Cell{64, 15, 7}));
  EXPECT_EQ(shown.screen.at(7, 31), frame.screen.at(7, 31));
}

TEST(Mouse, LoadsThePointerGlyphIntoCharacter64) {
  MouseFixture fixture;
  const std::array<std::uint8_t, 16> glyph{128, 192, 192, 224, 240, 240, 248, 252,
                                           252, 254, 255, 252, 216, 24,  12,  12};
  EXPECT_FALSE(fixture.services.glyph(64).has_value());
  fixture.mouse.loadPointerGlyph(glyph);
  EXPECT_TRUE(fixture.services.glyph(64).has_value());
  EXPECT_EQ(fixture.services.glyph(64), glyph);
  host::Frame frame;
  // The pointer is still hidden here, so the glyph reaches the frame whether or not the pointer
  // shows.
  fixture.services.drawInto(frame);
  EXPECT_TRUE(frame.pointerGlyphLoaded());
}

TEST(MouseServices, WithoutADriverRegistersComeBackUnchanged) {
  PcServices services{false};
  Mouse mouse{services};
  EXPECT_FALSE(mouse.mouseReset());
  MouseRegisters in;
  in.ax = 5;
  in.bx = 0;
  in.cx = 123;
  MouseRegisters out;
  services.callInterrupt(kMouseInterrupt, in, out);
  EXPECT_EQ(out.ax, 5);
  EXPECT_EQ(out.cx, 123);
}

TEST(MouseServices, SegmentRegistersAreLoadedOnlyWhenNotMinusOne) {
  PcServices services{true};
  MouseRegisters in;
  in.es = 0x2000;
  MouseRegisters out;
  services.callInterrupt(kMouseInterrupt, in, out);
  EXPECT_EQ(out.es, 0x2000);
  in.es = -1;
  // Must go to the same services as the first call, whose es value is expected to last.
  services.callInterrupt(kMouseInterrupt, in, out);
  EXPECT_EQ(out.es, 0x2000) << "-1 keeps the register";
  EXPECT_EQ(out.ds, PcServices::kDataSegment);
}

}  // namespace
}  // namespace quorvel::ui
