#include "tick_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(TickArithmetic, ComparesTicksAcrossTheWrap) {
  constexpr std::uint32_t last = 0xFFFF'FFFFu;
  const struct {
    std::uint32_t a, b;
    std::uint32_t since_b;  // from b forward to a
    std::int32_t after;     // a after b, signed
  } cases[] = {
      {1050, 1000, 50, 50},
      {1000, 1050, 0xFFFF'FFCEu, -50},
      {1000, 1000, 0, 0},
      // Across the wrap, either way round.
      {0x22, 0xFFFF'FFF0u, 0x32, 0x32},
      {0xFFFF'FFF0u, 0x22, 0xFFFF'FFCEu, -0x32},
      {0, last, 1, 1},
      {last, 0, last, -1},
      // The farthest apart that still compare the right way round.
      {0x7FFF'FFFFu, 0, 0x7FFF'FFFFu, 0x7FFF'FFFF},
      {0x8000'0001u, 0, 0x8000'0001u, -0x7FFF'FFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ticks_since(c.b, c.a), c.since_b) << c.a << " since " << c.b;
    EXPECT_EQ(ticks_after(c.a, c.b), c.after) << c.a << " after " << c.b;
    EXPECT_EQ(tick_before(c.a, c.b), c.after < 0) << c.a << " before " << c.b;
    EXPECT_EQ(tick_before(c.b, c.a), c.after > 0) << c.b << " before " << c.a;
  }
}
