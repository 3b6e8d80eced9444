#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "angle_table.h"
#include "rounding.h"

// The game's geometry keeps its own numbers instead of calling the maths
// library for them; these check they are the library's, exactly.
namespace {

void expect_exact(const CosSin& kept, double angle, const char* what, std::size_t i) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kept.cos), std::bit_cast<std::uint64_t>(std::cos(angle)))
      << what << " " << i << ": cos " << std::hexfloat << kept.cos << " for " << angle;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kept.sin), std::bit_cast<std::uint64_t>(std::sin(angle)))
      << what << " " << i << ": sin " << std::hexfloat << kept.sin << " for " << angle;
}

// Bit for bit the cosines and sines of the angles the game was tuned with, so
// the tables can never drift from them.
TEST(AngleTable, HoldsTheLibrarysCosinesAndSinesOfTheTunedAngles) {
  const double pi = 4.0 * std::atan(1.0);
  const float step = static_cast<float>(225.0 / swing_steps / 180.0 * pi);
  for (std::size_t i = 0; i < swing_angles.size(); ++i) {
    const auto turns = static_cast<double>(swing_steps - 1) - static_cast<double>(i);
    expect_exact(swing_angles[i], static_cast<double>(step) * turns, "swing position", i);
  }
  for (std::size_t f = 0; f < felling_angles.size(); ++f) {
    const float theta = static_cast<float>(static_cast<double>(f * 10) / 180.0 * pi);
    expect_exact(felling_angles[f], static_cast<double>(theta), "felling frame", f);
  }
}

TEST(RoundHalfEven, RoundsAsTheDefaultRoundingModeDoes) {
  const struct {
    double v;
    std::int32_t want;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {-0.0, 0},
      {0.49999999999999994, 0},
      {158.99999999999997, 159},
      {-65.50000000000001, -66},
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_even(c.v), c.want) << std::hexfloat << c.v;
  // Every quarter and its neighbours over the range of the game's numbers.
  for (int k = -400000; k <= 400000; ++k) {
    const double q = k / 4.0;
    for (const double v : {std::nextafter(q, -1e9), q, std::nextafter(q, 1e9)}) {
      ASSERT_EQ(round_half_even(v), static_cast<std::int32_t>(std::nearbyint(v)))
          << std::hexfloat << v;
    }
  }
}

}  // namespace
