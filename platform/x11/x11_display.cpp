#include "x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>

namespace x11 {
namespace {

struct Handles {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<Handles> handles(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return Handles{info.info.x11.display, info.info.x11.window};
}

}  // namespace

std::optional<PointXY> pointer(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return std::nullopt;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(h->display, h->window, &root, &child, &root_x, &root_y, &win_x, &win_y,
                     &mask)) {
    return std::nullopt;
  }
  return PointXY{root_x, root_y};
}

double desktop_dpi(SDL_Window* window) {
  constexpr double standard = 96;
  const auto h = handles(window);
  if (!h) return standard;
  const char* resources = XResourceManagerString(h->display);
  if (resources == nullptr) return standard;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  double dpi = standard;
  char* type = nullptr;
  XrmValue value{};
  if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = std::atof(value.addr);
  }
  if (db) XrmDestroyDatabase(db);
  return dpi;
}

bool window_manager_running(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return false;
  const Atom check = XInternAtom(h->display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(h->display, DefaultRootWindow(h->display), check, 0, 1,
                                        False, XA_WINDOW, &type, &format, &count, &after, &data);
  const bool running = status == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return running;
}

void map_raised(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return;
  XMapRaised(h->display, h->window);
  XFlush(h->display);
}

bool viewable(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return true;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(h->display, h->window, &attributes) &&
         attributes.map_state == IsViewable;
}

void request_fixed_dialog_frame(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return;
  // The Motif hints most window managers honour: flags, functions, decorations.
  constexpr long functions_flag = 1, decorations_flag = 2;
  constexpr long function_close = 32;
  constexpr long decoration_border = 2, decoration_title = 8, decoration_menu = 16;
  const long hints[5] = {functions_flag | decorations_flag, function_close,
                         decoration_border | decoration_title | decoration_menu, 0, 0};
  const Atom motif = XInternAtom(h->display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(h->display, h->window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

std::optional<PointXY> client_origin(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return std::nullopt;
  Window child = 0;
  int x = 0, y = 0;
  if (!XTranslateCoordinates(h->display, h->window, DefaultRootWindow(h->display), 0, 0, &x, &y,
                             &child)) {
    return std::nullopt;
  }
  return PointXY{x, y};
}

}  // namespace x11
