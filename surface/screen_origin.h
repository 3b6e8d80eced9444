#pragma once

#include "point_xy.h"

// Where the window stands and how big it is, in the units the window system
// reports, with the number of those units per pixel on each axis.
struct WindowMetrics {
  int window_x = 0, window_y = 0;           // outer top-left corner on the screen
  int window_width = 0, window_height = 0;  // outer size, frame included
  int client_width = 0, client_height = 0;
  int units_per_pixel_x = 1, units_per_pixel_y = 1;
};

// Layout of the window's client area around the play surface.
inline constexpr PointXY surface_position_in_client{8, 8};
inline constexpr PointXY surface_outer_size{260, 216};

// Screen coordinates of the surface's first drawable pixel. The bottom edge of
// the frame is taken to be as thick as a side edge.
PointXY screen_origin(const WindowMetrics& m);
