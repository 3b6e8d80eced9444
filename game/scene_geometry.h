#pragma once

#include "point_xy.h"

// Where the round's scene stands on the play surface, in game pixels: the
// woodcutter's arms, the trunk and the rows and depths that score a stroke.

// The arms turn about the shoulders' middle; the axe head runs on a circle
// round it.
inline constexpr PointXY left_shoulder{111, 139}, right_shoulder{143, 139};
inline constexpr PointXY swing_centre{127, 139};
inline constexpr int swing_radius = 32;

// The trunk fills these columns from the top edge down to the ground row.
// Strokes land on its rows from first_trunk_row; one on the ground row itself
// misses.
inline constexpr int trunk_left = 167, trunk_right = 198;
inline constexpr int first_trunk_row = 22, ground_row = 195;
inline constexpr int trunk_rows =
    ground_row - first_trunk_row + 1;  // trunk row i is surface row i + 22

// A felling cut on this row pays the whole base amount.
inline constexpr int ideal_row = 155;
// A notch this deep fells the tree; each hit cuts it 2 deeper.
inline constexpr int felling_depth = 24;
