/*
 * Scales each tabulated cosine and sine by 32 about (127, 139) and rounds: cosine 1 with sine 0
 * gives (159, 139).
 */
#include "swing_table.h"

#include "angle_table.h"
#include "rounding.h"
#include "scene_geometry.h"

std::array<PointXY, swing_positions> build_swing_table() {
  std::array<PointXY, swing_positions> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {round_half_even(swing_centre.x + swing_radius * swing_angles[i].cos),
                round_half_even(swing_centre.y + swing_radius * swing_angles[i].sin)};
  }
  return table;
}
