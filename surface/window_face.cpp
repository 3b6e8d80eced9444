#include "window_face.h"

namespace window_face {

Colour client_pixel(const Surface& surface, int x, int y) {
  if (over_surface(x, y)) return surface.pixel(x - surface_left, y - surface_top);
  // Ring 0 is the outer edge of the sunken border, ring 1 the inner one.
  const int left = surface_left - 2, top = surface_top - 2;
  const int right = surface_left + Surface::width + 1, bottom = surface_top + Surface::height + 1;
  if (x < left || x > right || y < top || y > bottom) return face;
  const int ring = (x == left || x == right || y == top || y == bottom) ? 0 : 1;
  const bool lit =
      (x == right - ring && y >= top + ring) || (y == bottom - ring && x >= left + ring);
  if (ring == 0) return lit ? outer_light : outer_shadow;
  return lit ? inner_light : inner_shadow;
}

void compose(const Surface& surface, std::span<Colour> out) {
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out[i++] = client_pixel(surface, x, y);
  }
}

}  // namespace window_face
