#pragma once

#include <cmath>

#include "platform.h"

// Where a hit throws the cursor: a distance from 1 to cursor_throw_reach
// (200), a horizontal offset dx from -distance to distance and a vertical one
// dy with dx² + dy² ≤ distance², drawn from three uniform numbers in [0, 1)
// taken in this order.
struct CursorThrow {
  int distance = 0, dx = 0, dy = 0;
};

template <typename Chance>
CursorThrow random_cursor_throw(Chance&& chance) {
  const auto whole = [&](int n) {
    return static_cast<int>(std::floor(static_cast<double>(chance()) * n));
  };
  CursorThrow t;
  t.distance = whole(cursor_throw_reach) + 1;
  t.dx = whole(2 * t.distance + 1) - t.distance;
  t.dy = static_cast<int>(std::floor(
      std::sqrt(static_cast<double>(t.distance) * t.distance - static_cast<double>(t.dx) * t.dx)));
  if (whole(2) == 1) t.dy = -t.dy;
  return t;
}
