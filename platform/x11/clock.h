#pragma once

#include <chrono>
#include <cstdint>

#include "tick_arithmetic.h"

// The backend's one clock: the system's monotonic clock, which
// std::chrono::steady_clock reads here, and which the local X server stamps
// its events by. The game's tick, the event wait, the window's placement and
// the sound's threads all go by it.
using Clock = std::chrono::steady_clock;

inline std::int64_t monotonic_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}
inline std::int64_t monotonic_ms() { return monotonic_ns() / 1'000'000; }

// The game's tick at `ns`: whole milliseconds, wrapping at 2^32.
inline std::uint32_t tick_at(std::int64_t ns) { return static_cast<std::uint32_t>(ns / 1'000'000); }

// Nanoseconds from `now_ns` until the tick reaches `deadline`; not above zero
// when it has. The tick's wrap does no harm.
inline std::int64_t ns_until_tick(std::uint32_t deadline, std::int64_t now_ns) {
  const std::int64_t now_ms = now_ns / 1'000'000;
  const std::int32_t remaining_ms = ticks_after(deadline, static_cast<std::uint32_t>(now_ms));
  return (now_ms + remaining_ms) * 1'000'000 - now_ns;
}
