#pragma once

#include <cstdint>
#include <vector>

#include "point_xy.h"

// A set of pixels inside a bounding box. Shapes are first marked here, so a
// pixel that two edges or octants share is still painted only once.
class Stencil {
 public:
  Stencil(int left, int top, int right, int bottom);

  void mark(int x, int y);
  bool marked(int x, int y) const;

  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }
  bool empty() const { return right_ < left_ || bottom_ < top_; }

 private:
  int left_, top_, right_, bottom_;
  int stride_;
  std::vector<std::uint8_t> bits_;
};
