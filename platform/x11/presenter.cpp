#include "presenter.h"

#include <SDL.h>

#include "cursor_overlay.h"
#include "surface.h"
#include "window_face.h"
#include "window_placement.h"

// 0x00BBGGRR in a 32-bit word is SDL's XBGR8888: red in the low byte.
static_assert(red_of(rgb(1, 2, 3)) == 1 && blue_of(rgb(1, 2, 3)) == 3);

Presenter::Presenter(const Surface& surface, WindowPlacement& window)
    : surface_(surface),
      window_(window),
      client_image_(static_cast<std::size_t>(window_face::width) * window_face::height),
      client_(SDL_CreateRGBSurfaceWithFormatFrom(client_image_.data(), window_face::width,
                                                 window_face::height, 32, window_face::width * 4,
                                                 SDL_PIXELFORMAT_XBGR8888)) {}

Presenter::~Presenter() {
  if (client_) SDL_FreeSurface(client_);
}

void Presenter::present(bool force) {
  const bool overlay_changed = overlay_ && overlay_->changed();
  if (!force && !overlay_changed && surface_.version() == presented_version_) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_.window());
  if (target == nullptr || client_ == nullptr) return;
  presented_version_ = surface_.version();
  window_face::compose(surface_, client_image_);
  // Nearest-neighbour: every game pixel becomes a crisp square.
  const int scale = window_.scale();
  SDL_Rect to{0, 0, window_face::width * scale, window_face::height * scale};
  SDL_BlitScaled(client_, nullptr, target, &to);
  if (overlay_) overlay_->draw(target);
  SDL_UpdateWindowSurface(window_.window());
}
