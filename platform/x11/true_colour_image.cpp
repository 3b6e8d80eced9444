/*
 * Shows the game's picture on 32-bit TrueColor and DirectColor visuals by keeping a full window of
 * converted pixels in client memory. The opening function checks the visual and builds the image;
 * after that, draw() converts part of a surface into the pixel vector, and show() sends a box of
 * that vector to the X server. Nothing drawn is visible until show() covers it. The display and
 * window are borrowed and must outlive the object, whose destructor still uses the display.
 */
#include "true_colour_image.h"

#include <SDL.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "pixel_conversion.h"
#include "window_face.h"
#include "x_server.h"

namespace {

// Depth counts the meaningful bits, not the storage: a pixel of depth 24 usually takes 32 bits.
// The server's format list tells which; a depth it does not list gives 0, which the caller
// refuses.
int bits_per_pixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats) XFree(formats);
  return bits;
}

class TrueColourImage final : public WindowPixels {
 public:
  TrueColourImage(Display* display, Window window, Visual* visual, int depth, int scale)
      : display_(display),
        window_(window),
        width_(window_face::width * scale),
        height_(window_face::height * scale),
        scale_(scale),
        pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)),
        conversion_(visual->red_mask, visual->green_mask, visual->blue_mask) {
    // The image wraps the vector's memory without copying it, so `pixels_` must never be resized
    // while the image exists. A row is width_ * 4 bytes, with no padding.
    image_ = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                          reinterpret_cast<char*>(pixels_.data()), static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 32, width_ * 4);
    // The words are written in this machine's order; Xlib swaps if the server's differs.
    if (image_)
      image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    gc_ = XCreateGC(display, window, 0, nullptr);
  }

  ~TrueColourImage() override {
    if (image_) {
      // XDestroyImage also frees the data it points to, which would release the vector's memory a
      // second time.
      image_->data = nullptr;  // the vector owns the pixels
      XDestroyImage(image_);
    }
    if (gc_) XFreeGC(display_, gc_);
  }
  TrueColourImage(const TrueColourImage&) = delete;
  TrueColourImage& operator=(const TrueColourImage&) = delete;

  // The constructor cannot report failure, so this must be checked before the first draw() or
  // show(). The destructor copes with either half missing.
  bool ready() const { return image_ != nullptr && gc_ != nullptr; }

  void draw(const SDL_Surface& source, const SDL_Rect& from, int x, int y) override {
    conversion_.convert(source, from, pixels_.data(), width_ * 4, x, y, scale_);
  }

  void show(const SDL_Rect& box) override {
    // The box is in unscaled game pixels: at scale 2, a box at 10,20 of 30x40 is sent as 20,40 of
    // 60x80. Image and window share one origin, so source and target positions are equal.
    const int x = box.x * scale_, y = box.y * scale_;
    XPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(box.w * scale_),
              static_cast<unsigned>(box.h * scale_));
    // Xlib only queues the request; without the flush the picture could wait there until some
    // later call.
    XFlush(display_);
  }

 private:
  Display* display_;
  Window window_;
  // Members are initialised in this order, and the size of `pixels_` is computed from the width
  // and height, so these must stay above it.
  int width_, height_, scale_;
  std::vector<std::uint32_t> pixels_;
  PixelConversion conversion_;
  XImage* image_ = nullptr;
  GC gc_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowPixels> open_true_colour_image(const XServer& x, int scale,
                                                     std::string& error) {
  Display* display = x.display;
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, x.window, &attributes);
  const int depth = attributes.depth;
  Visual* visual = attributes.visual;
  // SDL prefers a DirectColor visual and gives its window a linear colour
  // map, so its pixels mean what they would on the TrueColor one.
  const bool true_colour =
      visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor);
  // The pixel vector holds one 32-bit word per pixel, so a visual stored in 16 or 24 bits would be
  // sent with the wrong layout.
  if (!true_colour || bits_per_pixel(display, depth) != 32) {
    error = "cannot show the game on this display: its colour depth is " + std::to_string(depth) +
            " bits, and the game needs true colour of 15 bits or more";
    return nullptr;
  }
  auto image = std::make_unique<TrueColourImage>(display, x.window, visual, depth, scale);
  if (!image->ready()) {
    error = "cannot show the game: no image could be made for the window";
    return nullptr;
  }
  return image;
}
