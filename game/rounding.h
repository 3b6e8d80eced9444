#pragma once

#include <cstdint>

// Nearest integer, ties to even, as the default floating-point rounding mode
// rounds. Adding 2^52 leaves no bits for a fraction, so the addition itself
// rounds; taking 2^52 away again is exact. Done here rather than with
// std::nearbyint, whose code the maths library would page in just for this.
// For the game's coordinates and amounts, far inside 32 bits.
inline std::int32_t round_half_even(double v) {
  constexpr double no_fraction = 0x1p52;
  const double rounded = v >= 0 ? (v + no_fraction) - no_fraction : (v - no_fraction) + no_fraction;
  return static_cast<std::int32_t>(rounded);
}
