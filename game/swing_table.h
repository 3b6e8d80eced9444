#pragma once

#include <array>

#include "game_record.h"

// The axe head's positions on a circle of radius 32 round the shoulders'
// middle, from up-left (position 0) down through the trunk (position 15) and
// on over the top for the follow-through.
std::array<PointXY, swing_positions> build_swing_table();
