#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "point_xy.h"
#include "screen_scale.h"

// One display of the desktop, in screen pixels.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool contains(PointXY p) const {
    return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
  }
};

// The nearest point of the desktop to `p`: a pointer pushed past an edge stops
// on it, and one between displays goes to the closest of them. `p` itself
// when there are no displays to go by.
PointXY clamp_to_desktop(PointXY p, std::span<const ScreenRect> displays);

// The cursor the game keeps for itself where the window system will not move
// the player's pointer (Xwayland, or a warp cut short by another client's
// grab). It moves by the pointer's relative motion, stops at the desktop's
// edges as a real pointer does, and stands wherever the game puts it.
class KeptCursor {
 public:
  explicit KeptCursor(std::vector<ScreenRect> desktop = {}) : desktop_(std::move(desktop)) {}

  void set_desktop(std::vector<ScreenRect> desktop);
  PointXY position() const { return at_; }
  void move_to(PointXY screen) { at_ = clamp_to_desktop(screen, desktop_); }
  // Each motion is clamped as it comes, as the X server clamps the pointer.
  void move_by(int dx, int dy) { move_to({at_.x + dx, at_.y + dy}); }

  // Whether a release where the kept cursor stands lands on the play surface
  // of a window scaled by `scale`; releases over the margin have no meaning.
  bool over_surface(const ScreenScale& scale) const;

 private:
  std::vector<ScreenRect> desktop_;
  PointXY at_{};
};

// How the player is shown the kept cursor over the window, in window pixels:
// a crosshair where it stands over the play surface; otherwise an arrow on
// the surface's edge, its tip at the nearest point of the surface, pointing
// toward the cursor, with the distance to it in game pixels.
struct CursorMark {
  bool on_surface = true;
  PointXY at{};         // the crosshair's centre or the arrow's tip
  double toward_x = 0;  // unit vector from the tip toward the cursor
  double toward_y = 0;
  int distance = 0;  // game pixels from the tip to the cursor
};
CursorMark cursor_mark(PointXY kept_screen, const ScreenScale& scale);
