#include "pointer.h"

#include <SDL.h>

#include "window_face.h"
#include "window_placement.h"
#include "x11_display.h"

Pointer::Pointer(WindowPlacement& window)
    : window_(window),
      crosshair_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR)),
      arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) {}

Pointer::~Pointer() {
  if (crosshair_) SDL_FreeCursor(crosshair_);
  if (arrow_) SDL_FreeCursor(arrow_);
}

PointXY Pointer::read() {
  // SDL's global mouse state is a cache that pointer moves injected by other
  // programs do not refresh; the X server's answer is always current.
  PointXY screen{};
  if (auto p = x11::pointer(window_.window())) {
    screen = *p;
  } else {
    SDL_GetGlobalMouseState(&screen.x, &screen.y);
  }
  return window_.screen_scale().to_game(screen);
}

void Pointer::warp(PointXY game) {
  const PointXY screen = window_.screen_scale().to_screen(game);
  SDL_WarpMouseGlobal(screen.x, screen.y);
}

void Pointer::update_shape(int window_x, int window_y) {
  const int scale = window_.scale();
  const bool over =
      window_face::over_surface(floor_div(window_x, scale), floor_div(window_y, scale));
  SDL_Cursor* wanted = over ? crosshair_ : arrow_;
  if (SDL_GetCursor() != wanted) SDL_SetCursor(wanted);
}

void Pointer::update_shape() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  update_shape(x, y);
}
