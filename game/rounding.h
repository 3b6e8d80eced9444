#pragma once

#include <cmath>
#include <cstdint>

// Nearest integer, ties to even (the default floating-point rounding mode).
inline std::int32_t round_half_even(double v) {
  return static_cast<std::int32_t>(std::nearbyint(v));
}
