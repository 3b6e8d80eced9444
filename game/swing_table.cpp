/*
 * Turns each entry of swing_angles into a whole-pixel point 32 pixels from the shoulders' middle
 * at (127, 139).
 */
#include "swing_table.h"

#include "angle_table.h"
#include "rounding.h"

std::array<PointXY, swing_positions> build_swing_table() {
  std::array<PointXY, swing_positions> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {round_half_even(127 + 32 * swing_angles[i].cos),
                round_half_even(139 + 32 * swing_angles[i].sin)};
  }
  return table;
}
