#include "clock.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(LinuxClock, TimeUntilADeadlineCountsAcrossTheTicksWrap) {
  constexpr std::int64_t wrap_ms = std::int64_t{1} << 32;
  constexpr std::int64_t ms = 1'000'000;
  const struct {
    std::uint32_t deadline;
    std::int64_t now_ns, expected_ns;
  } cases[] = {
      {50, 0, 50 * ms},
      {50, 50 * ms - 1, 1},
      {50, 50 * ms, 0},
      {50, 50 * ms + 400'000, -400'000},
      {10, 20 * ms, -10 * ms},
      // The tick has wrapped past 2^32 - 1: a deadline just after the wrap is near.
      {20, (wrap_ms - 30) * ms + 250'000, 49 * ms + 750'000},
      // The deadline was set just before the wrap and the tick is past it.
      {0xFFFF'FFF0u, (wrap_ms + 5) * ms, -21 * ms},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ns_until_tick(c.deadline, c.now_ns), c.expected_ns)
        << "deadline " << c.deadline << " at " << c.now_ns << " ns";
    EXPECT_EQ(tick_at(c.now_ns), static_cast<std::uint32_t>(c.now_ns / ms));
  }
}
