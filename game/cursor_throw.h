#pragma once

#include <cmath>

// Where a hit throws the cursor: a distance m from 1 to 200, a horizontal
// offset o from -m to m and a vertical one r with o² + r² ≤ m², drawn from
// three uniform numbers in [0, 1) taken in this order.
struct CursorThrow {
  int m = 0, o = 0, r = 0;
};

template <typename Chance>
CursorThrow random_cursor_throw(Chance&& chance) {
  const auto whole = [&](int n) {
    return static_cast<int>(std::floor(static_cast<double>(chance()) * n));
  };
  CursorThrow t;
  t.m = whole(200) + 1;
  t.o = whole(2 * t.m + 1) - t.m;
  t.r = static_cast<int>(std::floor(
      std::sqrt(static_cast<double>(t.m) * t.m - static_cast<double>(t.o) * t.o)));
  if (whole(2) == 1) t.r = -t.r;
  return t;
}
