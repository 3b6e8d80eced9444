#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "point_xy.h"
#include "scene_geometry.h"

enum class Scene : std::uint8_t { title = 0, play = 1, falling = 2, result = 3 };

// Strokes of one swing: the axe lands at position swing_steps - 1, and the
// table holds a second half-circle for the follow-through after a miss.
inline constexpr std::uint8_t swing_steps = 16;
inline constexpr std::size_t swing_positions = 2 * std::size_t{swing_steps};

// Indices of the record's small arrays.
inline constexpr std::size_t score_base = 0, score_scars = 1, score_misses = 2;
inline constexpr std::size_t swing_now = 0, swing_previous = 1;

// All of the game's state. It lives as long as the process and starts zeroed.
struct GameRecord {
  Scene scene = Scene::title;
  std::array<PointXY, swing_positions> swing_pts{};
  std::int32_t org_x = 0, org_y = 0;
  std::array<std::uint8_t, 2> swing_pos{};
  std::int16_t last_hit = 0;  // -1 after a hit, 0 after a miss
  std::array<std::uint8_t, trunk_rows> notch{};
  std::array<std::int16_t, 3> score{};  // base amount, scars, misses
  std::int16_t legend = 0;
  std::array<PointXY, 7> fell_pts{};
  std::uint8_t frame = 0;
};
