#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "angle_table.h"
#include "rounding.h"

// The game's geometry keeps its own numbers instead of calling the maths
// library for them; these check they are the library's.
namespace {

// The constants are the GNU C library's. Another C library may differ in the
// last bits (the Windows build's cosine of the felling's last angle, close to
// a right angle, does), which is why the game keeps its own: there they need
// only agree to double precision.
#ifdef __GLIBC__
constexpr bool library_made_them = true;
#else
constexpr bool library_made_them = false;
#endif

void expect_kept(double kept, double computed, const char* what) {
  if (library_made_them) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kept), std::bit_cast<std::uint64_t>(computed))
        << what << ": kept " << std::hexfloat << kept << ", computed " << computed;
  } else {
    EXPECT_NEAR(kept, computed, 0x1p-52) << what;
  }
}

void expect_cos_sin(const CosSin& kept, double angle, const char* what, std::size_t i) {
  const std::string at = std::string(what) + " " + std::to_string(i);
  expect_kept(kept.cos, std::cos(angle), (at + ": cos").c_str());
  expect_kept(kept.sin, std::sin(angle), (at + ": sin").c_str());
}

// The cosines and sines of the angles the game was tuned with, so the tables
// can never drift from them.
TEST(AngleTable, HoldsTheLibrarysCosinesAndSinesOfTheTunedAngles) {
  const double pi = 4.0 * std::atan(1.0);
  const float step = static_cast<float>(225.0 / swing_steps / 180.0 * pi);
  for (std::size_t i = 0; i < swing_angles.size(); ++i) {
    const auto turns = static_cast<double>(swing_steps - 1) - static_cast<double>(i);
    expect_cos_sin(swing_angles[i], static_cast<double>(step) * turns, "swing position", i);
  }
  for (std::size_t f = 0; f < felling_angles.size(); ++f) {
    const float theta = static_cast<float>(static_cast<double>(f * 10) / 180.0 * pi);
    expect_cos_sin(felling_angles[f], static_cast<double>(theta), "felling frame", f);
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
