/*
 * Converts window metrics to pixels, treating a unit count below 1 as 1, then adds the frame,
 * client and border offsets.
 */
#include "screen_origin.h"

#include "surface.h"

PointXY screen_origin(const WindowMetrics& m) {
  const int ux = m.units_per_pixel_x > 0 ? m.units_per_pixel_x : 1;
  const int uy = m.units_per_pixel_y > 0 ? m.units_per_pixel_y : 1;
  const int wx = m.window_x / ux, ww = m.window_width / ux, cw = m.client_width / ux;
  const int wy = m.window_y / uy, wh = m.window_height / uy, ch = m.client_height / uy;
  const int side = (ww - cw) / 2;
  // A window 261 high with a 232 high client and side 3 leaves 26 for the top.
  const int top = wh - ch - side;
  const int border_x = (surface_outer_size.x - Surface::width) / 2;
  const int border_y = (surface_outer_size.y - Surface::height) / 2;
  return {wx + side + surface_position_in_client.x + border_x,
          wy + top + surface_position_in_client.y + border_y};
}
