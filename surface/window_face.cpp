/*
 * Composes the client area from three layers: the surface's image, the two-ring edge around it and
 * the plain face elsewhere. Whole rows copy the surface part in one block and ask client_pixel for
 * the rest, so both routes give the same colours.
 */
#include "window_face.h"

#include <algorithm>

namespace window_face {

Colour client_pixel(const Surface& surface, int x, int y) {
  if (over_surface(x, y)) return surface.pixel(x - surface_left, y - surface_top);
  // Ring 0 is the outer edge of the sunken border, ring 1 the inner one.
  const int left = surface_left - 2, top = surface_top - 2;
  const int right = surface_left + Surface::width + 1, bottom = surface_top + Surface::height + 1;
  if (x < left || x > right || y < top || y > bottom) return face;
  const int ring = (x == left || x == right || y == top || y == bottom) ? 0 : 1;
  // Light wins at the top-right and bottom-left corners: (8, 223) lies on ring 0's left and bottom
  // sides and gets outer_light.
  const bool lit =
      (x == right - ring && y >= top + ring) || (y == bottom - ring && x >= left + ring);
  if (ring == 0) return lit ? outer_light : outer_shadow;
  return lit ? inner_light : inner_shadow;
}

void compose_row(const Surface& surface, int y, std::span<Colour> out) {
  const bool over_a_surface_row = over_surface(surface_left, y);
  for (int x = 0; x < width; ++x) {
    if (over_a_surface_row && x == surface_left) {
      // The drawable part in one copy.
      const auto row = surface.pixels().subspan(
          static_cast<std::size_t>(y - surface_top) * Surface::width, Surface::width);
      std::copy(row.begin(), row.end(), out.begin() + x);
      // The loop's own increment adds the last step: x goes from 10 to 265, then resumes at 266.
      x += Surface::width - 1;
      continue;
    }
    out[static_cast<std::size_t>(x)] = client_pixel(surface, x, y);
  }
}

void compose(const Surface& surface, std::span<Colour> out) {
  for (int y = 0; y < height; ++y) {
    compose_row(surface, y, out.subspan(static_cast<std::size_t>(y) * width, width));
  }
}

}  // namespace window_face
