/*
 * Turns the icon art, drawn as rows of characters, into one array of both images and stores it as
 * a single window property.
 */
#include "window_icon.h"

#include <X11/Xatom.h>

#include "icon_art.h"
#include "x_server.h"

namespace {

// N serves as width and height, so each row must hold exactly N characters; otherwise a reader
// would take the next image's header from the wrong place.
template <std::size_t N>
void add_image(std::vector<unsigned long>& out, const std::array<std::string_view, N>& rows) {
  out.push_back(N);
  out.push_back(N);
  for (const std::string_view row : rows) {
    for (const char key : row) {
      unsigned long argb = 0;  // '.' is transparent
      for (const auto& ink : icon_art::inks) {
        if (ink.key == key) {
          // Inks are fully opaque: r 0x12, g 0x34, b 0x56 gives 0xFF123456. A character without an
          // ink stays transparent.
          argb = 0xFF000000UL | static_cast<unsigned long>(ink.r) << 16 |
                 static_cast<unsigned long>(ink.g) << 8 | ink.b;
        }
      }
      out.push_back(argb);
    }
  }
}

}  // namespace

std::vector<unsigned long> window_icon_images() {
  std::vector<unsigned long> images;
  add_image(images, icon_art::pixels_16);
  add_image(images, icon_art::pixels_32);
  return images;
}

void set_window_icon(const XServer& x) {
  // SDL sets one image only; the property takes several.
  const std::vector<unsigned long> images = window_icon_images();
  // Format 32 properties are passed to Xlib as longs, whatever their size.
  XChangeProperty(x.display, x.window, x.atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(images.data()),
                  static_cast<int>(images.size()));
  XFlush(x.display);
}
