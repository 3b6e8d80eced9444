#include "swing_table.h"

#include <cmath>

#include "rounding.h"

std::array<PointXY, swing_positions> build_swing_table() {
  // The angular step is kept in single precision, as the table was tuned with it.
  const float step = static_cast<float>(225.0 / swing_steps / 180.0 * 4.0 * std::atan(1.0));
  std::array<PointXY, swing_positions> table{};
  for (int i = 0; i < static_cast<int>(swing_positions); ++i) {
    const double a = static_cast<double>(step) * (swing_steps - 1 - i);
    table[static_cast<std::size_t>(i)] = {round_half_even(127 + 32 * std::cos(a)),
                                          round_half_even(139 + 32 * std::sin(a))};
  }
  return table;
}
