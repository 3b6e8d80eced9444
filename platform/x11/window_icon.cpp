#include "window_icon.h"

#include <SDL.h>

#include "icon_art.h"

SDL_Surface* make_window_icon() {
  const auto& rows = icon_art::pixels_32;
  const int size = static_cast<int>(rows.size());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return nullptr;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < size; ++x) {
      row[x] = SDL_MapRGBA(s->format, 0, 0, 0, 0);
      for (const auto& ink : icon_art::inks) {
        if (ink.key == rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
          row[x] = SDL_MapRGBA(s->format, ink.r, ink.g, ink.b, 255);
        }
      }
    }
  }
  return s;
}
