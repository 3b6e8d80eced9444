#pragma once

#include <cstdint>

// A pixel position: surface or screen coordinates, depending on the caller.
struct PointXY {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PointXY&, const PointXY&) = default;
};
