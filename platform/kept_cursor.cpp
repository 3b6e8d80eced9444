/*
 * Works out where a cursor kept in screen pixels may stand and how it is marked over the window.
 * clamp_to_desktop() bounds each move, and cursor_mark() turns the position into window pixels and
 * measures it against the play surface enlarged by the scale.
 */
#include "kept_cursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "window_face.h"

PointXY clamp_to_desktop(PointXY p, std::span<const ScreenRect> displays) {
  PointXY best = p;
  auto best_distance = std::numeric_limits<std::int64_t>::max();
  for (const ScreenRect& d : displays) {
    // std::clamp needs a low bound no greater than the high one, which a display without size
    // would not give.
    if (d.w <= 0 || d.h <= 0) continue;
    const PointXY q{std::clamp(p.x, d.x, d.x + d.w - 1), std::clamp(p.y, d.y, d.y + d.h - 1)};
    const std::int64_t dx = q.x - p.x, dy = q.y - p.y;
    const std::int64_t distance = dx * dx + dy * dy;
    if (distance < best_distance) {
      best_distance = distance;
      best = q;
    }
  }
  return best;
}

void KeptCursor::set_desktop(std::vector<ScreenRect> desktop) {
  desktop_ = std::move(desktop);
  // The cursor may stand outside the new displays, so it is clamped again.
  move_to(at_);
}

bool KeptCursor::over_surface(const ScreenScale& scale) const {
  return window_face::over_surface(floor_div(at_.x - scale.client.x, scale.factor),
                                   floor_div(at_.y - scale.client.y, scale.factor));
}

CursorMark cursor_mark(PointXY kept_screen, const ScreenScale& scale) {
  const int f = scale.factor;
  const PointXY in_window{kept_screen.x - scale.client.x, kept_screen.y - scale.client.y};
  CursorMark mark;
  mark.at = in_window;
  const int left = window_face::surface_left * f, top = window_face::surface_top * f;
  const int right = left + Surface::width * f - 1, bottom = top + Surface::height * f - 1;
  if (in_window.x >= left && in_window.x <= right && in_window.y >= top && in_window.y <= bottom) {
    return mark;
  }
  mark.on_surface = false;
  mark.at = {std::clamp(in_window.x, left, right), std::clamp(in_window.y, top, bottom)};
  // Outside the surface at least one of these is not zero, so length is above zero and can be
  // divided by.
  const double dx = in_window.x - mark.at.x, dy = in_window.y - mark.at.y;
  const double length = std::hypot(dx, dy);
  mark.toward_x = dx / length;
  mark.toward_y = dy / length;
  mark.distance = static_cast<int>(std::lround(length / f));
  return mark;
}
