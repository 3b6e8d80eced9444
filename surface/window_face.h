#pragma once

#include <cstdint>
#include <span>

#include "colour.h"
#include "screen_origin.h"
#include "surface.h"

// The window's client area: a light grey face with the play surface set in a
// 2-pixel sunken edge, darker on top and left, lighter on bottom and right.
namespace window_face {
inline constexpr int width = 276;
inline constexpr int height = 232;
// Client position of the surface's first drawable pixel: the surface's place
// in the client area plus its sunken edge.
inline constexpr int surface_left =
    surface_position_in_client.x + (surface_outer_size.x - Surface::width) / 2;
inline constexpr int surface_top =
    surface_position_in_client.y + (surface_outer_size.y - Surface::height) / 2;
static_assert(surface_left == 10 && surface_top == 10, "the face is drawn for a 2-pixel edge");

inline constexpr Colour face = rgb(192, 192, 192);
inline constexpr Colour outer_shadow = rgb(128, 128, 128);
inline constexpr Colour inner_shadow = rgb(64, 64, 64);
inline constexpr Colour outer_light = rgb(255, 255, 255);
inline constexpr Colour inner_light = rgb(223, 223, 223);

// Whether a client pixel lies on the drawable part of the surface.
constexpr bool over_surface(int x, int y) {
  return x >= surface_left && x < surface_left + Surface::width && y >= surface_top &&
         y < surface_top + Surface::height;
}

// The colour of client pixel (x, y), the surface's image included.
Colour client_pixel(const Surface& surface, int x, int y);

// Fills `out`, width pixels, with row y of the client area.
void compose_row(const Surface& surface, int y, std::span<Colour> out);
// Fills `out`, width x height pixels row by row, with the client area.
void compose(const Surface& surface, std::span<Colour> out);
}  // namespace window_face
