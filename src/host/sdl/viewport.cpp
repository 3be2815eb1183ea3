/*
 * Works out where the text image lies in a window and which character cell a window point falls
 * on. Both directions share one placement: the rectangle from imagePlace is what cellAt expects,
 * so drawing and mouse agree only if both use the same area and aspect.
 */
#include "host/sdl/viewport.h"

#include <algorithm>

#include "host/screen.h"
#include "host/text_mode/renderer.h"

namespace quorvel::host::sdl {
namespace {

constexpr int kMonitorHeight = text_mode::kImageWidth * 3 / 4;  // 540

Size baseSize(Aspect aspect) {
  return {text_mode::kImageWidth,
          aspect == Aspect::square ? text_mode::kImageHeight : kMonitorHeight};
}

}  // namespace

Size scaledSize(int scale, Aspect aspect) {
  const Size base = baseSize(aspect);
  return {base.width * scale, base.height * scale};
}

int largestScale(Size area, Aspect aspect) {
  const Size base = baseSize(aspect);
  // Whole scales only, set by the tighter side: 1500 by 1000 at 720 by 540 gives min(2, 1) = 1.
  // The floor of 1 may exceed the area.
  return std::max(1, std::min(area.width / base.width, area.height / base.height));
}

Rect imagePlace(Size area, Aspect aspect) {
  const Size base = baseSize(aspect);
  Size size = scaledSize(largestScale(area, aspect), aspect);
  if (size.width > area.width || size.height > area.height) {
    // Smaller than scale 1: the whole image still, in its shape.
    if (area.width * base.height <= area.height * base.width) {
      size = {area.width, area.width * base.height / base.width};
    } else {
      size = {area.height * base.width / base.height, area.height};
    }
  }
  return {(area.width - size.width) / 2, (area.height - size.height) / 2, size.width, size.height};
}

CellPoint cellAt(const Rect& place, int x, int y) {
  CellPoint point;
  point.inside = place.width > 0 && place.height > 0 && x >= place.x && y >= place.y &&
                 x < place.x + place.width && y < place.y + place.height;
  // Guards the divisions below; `inside` is already false here.
  if (place.width <= 0 || place.height <= 0) {
    return point;
  }
  const long long imageX =
      static_cast<long long>(x - place.x) * text_mode::kImageWidth / place.width;
  const long long imageY =
      static_cast<long long>(y - place.y) * text_mode::kImageHeight / place.height;
  // Cells count from 1. Points off the image are clamped to the nearest edge cell.
  point.column = static_cast<int>(
      std::clamp<long long>(imageX / text_mode::kCellWidth + 1, 1, kScreenColumns));
  point.row =
      static_cast<int>(std::clamp<long long>(imageY / text_mode::kCellHeight + 1, 1, kScreenRows));
  return point;
}

}  // namespace quorvel::host::sdl
