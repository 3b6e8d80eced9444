#include "presenter.h"

#include <SDL.h>

#include "cursor_overlay.h"
#include "game_window.h"
#include "surface.h"
#include "window_pixels.h"

namespace {

// 0x00BBGGRR in a 32-bit word is SDL's XBGR8888: red in the low byte.
static_assert(red_of(rgb(1, 2, 3)) == 1 && blue_of(rgb(1, 2, 3)) == 3);

SDL_Surface* wrap(const Colour* pixels, int width, int height) {
  // SDL only reads from a blit's source.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Colour*>(pixels), width, height, 32,
                                            width * 4, SDL_PIXELFORMAT_XBGR8888);
}

}  // namespace

Presenter::Presenter(const Surface& surface, GameWindow& window)
    : surface_(surface),
      window_(window),
      surface_image_(wrap(surface.pixels().data(), Surface::width, Surface::height)),
      face_rows_image_(wrap(face_rows_.data(), window_face::width, face_rows)) {}

Presenter::~Presenter() {
  pixels_.reset();
  if (surface_image_) SDL_FreeSurface(surface_image_);
  if (face_rows_image_) SDL_FreeSurface(face_rows_image_);
}

bool Presenter::open(std::string& error) {
  if (surface_image_ == nullptr || face_rows_image_ == nullptr) {
    error = std::string("cannot show the game: ") + SDL_GetError();
    return false;
  }
  pixels_ = WindowPixels::open(window_.window(), window_.x_server(), window_.scale(), error);
  return pixels_ != nullptr;
}

void Presenter::draw_whole() {
  static_assert(window_face::height % face_rows == 0);
  const std::span<Colour> rows(face_rows_);
  for (int top = 0; top < window_face::height; top += face_rows) {
    for (int i = 0; i < face_rows; ++i) {
      window_face::compose_row(
          surface_, top + i,
          rows.subspan(static_cast<std::size_t>(i) * window_face::width, window_face::width));
    }
    pixels_->draw(*face_rows_image_, SDL_Rect{0, 0, window_face::width, face_rows}, 0, top);
  }
  drawn_ = true;
}

void Presenter::present(bool whole) {
  if (!pixels_) return;
  const Surface::Changes changed = surface_.take_changes();
  // The kept cursor's overlay lies over the window's pixels: while it shows,
  // or just went, the window is drawn whole again under it.
  SDL_Surface* overlay_target = overlay_ ? pixels_->overlay_target() : nullptr;
  const bool overlay_changed = overlay_target && overlay_->changed();
  const bool under_overlay = overlay_target && (overlay_changed || overlay_->shown());
  if (whole || !drawn_ || under_overlay) {
    if (!whole && drawn_ && !overlay_changed && changed.box.empty()) return;
    draw_whole();
    if (overlay_target) overlay_->draw(overlay_target);
    pixels_->show(SDL_Rect{0, 0, window_face::width, window_face::height});
    return;
  }
  const PixelBox& box = changed.box;
  if (box.empty()) return;
  // Only the spans written are converted; the window's pixels around them in
  // the box are still right, and the box goes to the server in one piece.
  for (int y = box.top; y <= box.bottom; ++y) {
    const RowSpan& row = changed.rows[static_cast<std::size_t>(y)];
    if (row.empty()) continue;
    pixels_->draw(*surface_image_, SDL_Rect{row.left, y, row.width(), 1},
                  row.left + window_face::surface_left, y + window_face::surface_top);
  }
  pixels_->show(SDL_Rect{box.left + window_face::surface_left, box.top + window_face::surface_top,
                         box.width(), box.height()});
}
