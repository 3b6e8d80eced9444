#pragma once

#include <cstdlib>

#include "point_xy.h"

// Calls plot(x, y) for each pixel of the line from `from` to `to`, both ends
// included, each pixel once (Bresenham).
template <typename Plot>
void for_each_line_pixel(PointXY from, PointXY to, Plot&& plot) {
  int x = from.x, y = from.y;
  const int dx = std::abs(to.x - x), sx = x < to.x ? 1 : -1;
  const int dy = -std::abs(to.y - y), sy = y < to.y ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x, y);
    if (x == to.x && y == to.y) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}
