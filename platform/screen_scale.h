#pragma once

#include <algorithm>

#include "point_xy.h"

// Floor division for negative numerators as well: a pointer left of the
// client area belongs to a game pixel left of it.
constexpr int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The window is shown at a whole number of screen pixels per game pixel. The
// client's top-left corner is the same point in both systems; everything
// inside it counts game pixels.
struct ScreenScale {
  PointXY client{};  // the client area's corner on the screen
  int factor = 1;

  constexpr PointXY to_game(PointXY screen) const {
    return {client.x + floor_div(screen.x - client.x, factor),
            client.y + floor_div(screen.y - client.y, factor)};
  }
  // The middle of the game pixel, so reading it back gives the same pixel.
  constexpr PointXY to_screen(PointXY game) const {
    return {client.x + (game.x - client.x) * factor + factor / 2,
            client.y + (game.y - client.y) * factor + factor / 2};
  }
};

// The longest side of a window any desktop here draws, in screen pixels.
inline constexpr int largest_window_side = 32767;

// The scale a desktop of `dpi` dots per inch asks for (96 is 1, 192 is 2),
// never so large that a window of `window_w` x `window_h` game pixels leaves
// a display of `display_w` x `display_h` (or, with no display size known,
// the largest window), and never below 1. The dpi is the desktop's text, so
// anything may come: a huge or infinite one asks for the largest scale, one
// that is not a number or not positive for none.
constexpr int choose_scale(double dpi, int window_w, int window_h, int display_w, int display_h) {
  int largest = largest_window_side / std::max(window_w, window_h);
  if (display_w > 0 && display_h > 0) {
    largest = std::min({largest, display_w / window_w, display_h / window_h});
  }
  largest = std::max(largest, 1);
  // Compared before converting: a quotient beyond int has no int value.
  const double asked = dpi / 96 + 1e-9;
  if (!(asked >= 1)) return 1;
  return asked >= largest ? largest : static_cast<int>(asked);
}
