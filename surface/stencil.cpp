/*
 * Keeps one byte per pixel of an inclusive box, row after row, so marking twice changes nothing
 * and positions outside the box read as unmarked.
 */
#include "stencil.h"

#include <cstddef>

Stencil::Stencil(int left, int top, int right, int bottom)
    : left_(left),
      top_(top),
      right_(right),
      bottom_(bottom),
      stride_(right >= left ? right - left + 1 : 0) {
  // An empty box allocates nothing; the bounds tests below then reject every point, so bits_ is
  // not indexed.
  if (!empty()) {
    bits_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(bottom - top + 1), 0);
  }
}

void Stencil::mark(int x, int y) {
  if (x < left_ || x > right_ || y < top_ || y > bottom_) return;
  bits_[static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(stride_) +
        static_cast<std::size_t>(x - left_)] = 1;
}

bool Stencil::marked(int x, int y) const {
  if (x < left_ || x > right_ || y < top_ || y > bottom_) return false;
  return bits_[static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(stride_) +
               static_cast<std::size_t>(x - left_)] != 0;
}
