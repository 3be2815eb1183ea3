/*
 * Checks the arithmetic that places an 80 by 25 text image in a window: the whole scale that fits,
 * the centred rectangle, and the cell under a mouse point. Each test runs a table of cases and
 * names the failing input in its message.
 */
#include "host/sdl/viewport.h"

#include <gtest/gtest.h>

namespace quorvel::host::sdl {
namespace {

TEST(Viewport, TakesTheLargestWholeScaleThatFits) {
  struct Case {
    Size area;
    Aspect aspect;
    int scale;
  };
  // One scale step takes 720x400 with square pixels and 720x540 with the monitor's shape. So
  // 2160x1200 gives 3, one pixel less in width gives 2, and a height of 1079 is one short of the
  // 1080 that monitor scale 2 needs.
  const Case cases[] = {
      {{1920, 1080}, Aspect::square, 2},  {{1024, 768}, Aspect::square, 1},
      {{2160, 1200}, Aspect::square, 3},  {{2159, 1200}, Aspect::square, 2},
      {{640, 480}, Aspect::square, 1},    {{1920, 1080}, Aspect::monitor, 2},
      {{1920, 1079}, Aspect::monitor, 1},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(largestScale(test.area, test.aspect), test.scale)
        << test.area.width << "x" << test.area.height;
  }
  EXPECT_EQ(scaledSize(2, Aspect::square), (Size{1440, 800}));
  EXPECT_EQ(scaledSize(1, Aspect::monitor), (Size{720, 540}));
}

TEST(Viewport, CentresTheImageWithBlackBars) {
  struct Case {
    Size area;
    Aspect aspect;
    Rect place;
  };
  // At scale 2 the bars are (1920 - 1440) / 2 = 240 and (1080 - 800) / 2 = 140.
  const Case cases[] = {
      {{1920, 1080}, Aspect::square, {240, 140, 1440, 800}},
      {{1000, 500}, Aspect::square, {140, 50, 720, 400}},
      {{720, 400}, Aspect::square, {0, 0, 720, 400}},
      {{1920, 1080}, Aspect::monitor, {240, 0, 1440, 1080}},
      {{360, 400}, Aspect::square, {0, 100, 360, 200}},  // too small: shrunk, in shape
      {{1440, 200}, Aspect::square, {540, 0, 360, 200}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(imagePlace(test.area, test.aspect), test.place)
        << test.area.width << "x" << test.area.height;
  }
}

TEST(Viewport, FindsTheCellUnderAPoint) {
  struct Case {
    Rect place;
    int x;
    int y;
    CellPoint cell;
  };
  constexpr Rect kTwice{240, 140, 1440, 800};
  constexpr Rect kMonitor{240, 0, 1440, 1080};
  // In kTwice a cell is 18x32 pixels. A point outside gives the nearest cell with false: at
  // 239,500 the row is (500 - 140) / 32 = 11 whole rows down, so row 12, and the column is held at
  // 1.
  const Case cases[] = {
      {kTwice, 240, 140, {1, 1, true}},
      {kTwice, 240 + 17, 140 + 31, {1, 1, true}},
      {kTwice, 240 + 18, 140 + 32, {2, 2, true}},
      {kTwice, 1679, 939, {25, 80, true}},
      {kTwice, 1680, 940, {25, 80, false}},
      {kTwice, 0, 0, {1, 1, false}},
      {kTwice, 239, 500, {12, 1, false}},
      {kMonitor, 240, 43, {1, 1, true}},  // a row is 2.7 pixels high: 43.2 to 86.4 is row 2
      {kMonitor, 240, 44, {2, 1, true}},
      {kMonitor, 1679, 1079, {25, 80, true}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(cellAt(test.place, test.x, test.y), test.cell) << test.x << "," << test.y;
  }
}

}  // namespace
}  // namespace quorvel::host::sdl
