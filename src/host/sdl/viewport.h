#pragma once

#include <cstdint>

namespace quorvel::host::sdl {

// How the 720x400 text mode is shaped on screen: square pixels, or stretched to 4:3 as a
// monitor showed it (each pixel then 1.35 times as tall as wide).
enum class Aspect : std::uint8_t { square, monitor };

struct Size {
  int width = 0;
  int height = 0;

  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// The text mode's size at a whole-number scale.
Size scaledSize(int scale, Aspect aspect);

// The largest whole-number scale, at least 1, at which the text mode fits into an area.
int largestScale(Size area, Aspect aspect);

// Where the text mode goes in an area: at the largest whole-number scale that fits, centred,
// with black bars around; in an area too small even for scale 1, as large as fits.
Rect imagePlace(Size area, Aspect aspect);

// The text cell under a point of the area, counted from 1; a point outside the image gives the
// nearest cell at its edge.
struct CellPoint {
  int row = 1;
  int column = 1;
  bool inside = false;

  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};
CellPoint cellAt(const Rect& place, int x, int y);

}  // namespace quorvel::host::sdl
