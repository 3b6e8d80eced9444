#include "window_icon.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "icon_art.h"

namespace {

template <std::size_t N>
void add_image(std::vector<unsigned long>& out, const std::array<std::string_view, N>& rows) {
  out.push_back(N);
  out.push_back(N);
  for (const std::string_view row : rows) {
    for (const char key : row) {
      unsigned long argb = 0;  // '.' is transparent
      for (const auto& ink : icon_art::inks) {
        if (ink.key == key) {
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

void set_window_icon(SDL_Window* window) {
  // SDL sets one image only; the property takes several.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const std::vector<unsigned long> images = window_icon_images();
  // Format 32 properties are passed to Xlib as longs, whatever their size.
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False),
                  XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(images.data()),
                  static_cast<int>(images.size()));
  XFlush(display);
}
