#include "window_pixels.h"

#include <SDL.h>

#include <optional>

#include "pixel_conversion.h"
#include "true_colour_image.h"

namespace {

// SDL's window surface, sent by SDL (through shared memory where the server
// allows it). 32-bit pixels are converted by our tables, faster than SDL's
// general blit; others are left to SDL.
class SdlWindowSurface final : public WindowPixels {
 public:
  SdlWindowSurface(SDL_Window* window, const SDL_PixelFormat& format, int scale)
      : window_(window),
        scale_(scale),
        conversion_(format.BytesPerPixel == 4
                        ? std::optional<PixelConversion>(std::in_place, format.Rmask, format.Gmask,
                                                         format.Bmask)
                        : std::nullopt) {}

  void draw(const SDL_Surface& source, const SDL_Rect& from, int x, int y) override {
    // SDL makes a new surface when the window's size changes; asking is cheap.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    if (conversion_) {
      conversion_->convert(source, from, target->pixels, target->pitch, x, y, scale_);
      return;
    }
    SDL_Rect part = from;
    SDL_Rect to{x * scale_, y * scale_, from.w * scale_, from.h * scale_};
    // Nearest-neighbour: every game pixel becomes a crisp square. The source
    // is only read.
    SDL_BlitScaled(const_cast<SDL_Surface*>(&source), &part, target, &to);
  }

  SDL_Surface* overlay_target() override { return SDL_GetWindowSurface(window_); }

  void show(const SDL_Rect& box) override {
    const SDL_Rect rect{box.x * scale_, box.y * scale_, box.w * scale_, box.h * scale_};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }

 private:
  SDL_Window* window_;
  int scale_;
  std::optional<PixelConversion> conversion_;
};

}  // namespace

std::unique_ptr<WindowPixels> WindowPixels::open(SDL_Window* window, const XServer& x, int scale,
                                                 std::string& error) {
  // SDL refuses formats it has no name for (a 30-bit visual) and gives an
  // indexed surface on 8-bit displays, which would show every colour wrong.
  if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) &&
        surface->format->BitsPerPixel >= 15) {
      return std::make_unique<SdlWindowSurface>(window, *surface->format, scale);
    }
  }
  return open_true_colour_image(x, scale, error);
}
