#include "angle_table.h"
#include "game.h"
#include "rounding.h"
#include "surface.h"

// The tree falls to the right in ten frames, 10 degrees apart, turning about
// the foot of the stump while the stump stays upright.
void Game::animation() {
  surface_.fill_style = FillStyle::solid;
  surface_.fill_colour = colours::light_green;
  surface_.fore_colour = colours::light_green;

  const PointXY pivot = rec_.fell_pts[6];
  rec_.frame = 0;
  while (rec_.frame < felling_angles.size()) {
    const double cos_t = felling_angles[rec_.frame].cos;
    const double sin_t = felling_angles[rec_.frame].sin;
    std::array<PointXY, 5> q{};
    for (std::size_t i = 0; i < q.size(); ++i) {
      const double dx = rec_.fell_pts[i].x - pivot.x, dy = rec_.fell_pts[i].y - pivot.y;
      q[i] = {round_half_even(dx * cos_t - dy * sin_t + pivot.x),
              round_half_even(dx * sin_t + dy * cos_t + pivot.y)};
    }
    surface_.clear();
    surface_.polygon(std::span(q).first(3));
    surface_.line(q[3], q[4], colours::bark_brown);
    surface_.line(rec_.fell_pts[5], rec_.fell_pts[6], colours::bark_brown);
    ++rec_.frame;
    wait(tick(), 100);
  }
  surface_.fill_style = FillStyle::transparent;
}
