#pragma once

#include <cstdint>

// The game's tick counts milliseconds modulo 2^32 and wraps every 49.7 days.
// Ticks are only ever compared through these, so a wrap between two readings
// does no harm.

// Milliseconds from tick `then` forward to tick `now`, modulo 2^32.
constexpr std::uint32_t ticks_since(std::uint32_t then, std::uint32_t now) { return now - then; }

// How many milliseconds tick `a` is after tick `b`; negative when it is
// before. Right while the two are less than 2^31 ms (24.8 days) apart.
constexpr std::int32_t ticks_after(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b);
}

// Whether tick `a` comes before tick `b`.
constexpr bool tick_before(std::uint32_t a, std::uint32_t b) { return ticks_after(a, b) < 0; }
