#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Pay arithmetic is 16-bit. It saturates rather than wraps: wrapping would
// turn several hundred misses into a large positive pay.
inline std::int16_t saturate16(long long v) {
  return static_cast<std::int16_t>(std::clamp<long long>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}
