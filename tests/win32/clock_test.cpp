#include "clock.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(WindowsClock, TimeUntilADeadlineCountsAcrossTheTicksWrap) {
  constexpr std::int64_t wrap_us = std::int64_t{1} << 32;  // 2^32 ms, in us / 1000
  const struct {
    std::uint32_t deadline;
    std::int64_t now_us, expected_us;
  } cases[] = {
      {50, 0, 50'000},
      {50, 49'999, 1},
      {50, 50'000, 0},
      {50, 50'400, -400},
      {10, 20'000, -10'000},
      // The tick has wrapped past 2^32 - 1: a deadline just after the wrap is near.
      {20, (wrap_us - 30) * 1000 + 250, 49'750},
      // The deadline was set just before the wrap and the tick is past it.
      {0xFFFF'FFF0u, (wrap_us + 5) * 1000, -21'000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Clock::until(c.deadline, c.now_us), c.expected_us)
        << "deadline " << c.deadline << " at " << c.now_us << " us";
  }
}

TEST(WindowsClock, TicksInMillisecondsAndMovesForward) {
  Clock clock;
  const std::int64_t first = clock.now_us();
  const std::uint32_t tick = clock.tick();
  EXPECT_GE(clock.now_us(), first);
  EXPECT_LE(Clock::until(tick, clock.now_us()), 0) << "the current tick has been reached";
  EXPECT_GT(clock.until(tick + 1000), 0);
}
