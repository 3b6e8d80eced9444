#include "pointer_server.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <string_view>

namespace x11 {
namespace {

Display* display_of(SDL_Window* window, Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (xwindow) *xwindow = info.info.x11.window;
  return info.info.x11.display;
}

}  // namespace

bool xwayland(SDL_Window* window) {
  Display* display = display_of(window, nullptr);
  if (display == nullptr) return false;
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
  // The same version SDL announces: a client may not ask for a lower one later.
  int major = 2, minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success || major < 2) return false;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  if (devices == nullptr) return false;
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    const std::string_view name = devices[i].name ? devices[i].name : "";
    // xwayland-pointer:N, xwayland-relative-pointer:N, xwayland-keyboard:N...
    found = name.starts_with("xwayland-");
  }
  XIFreeDeviceInfo(devices);
  return found;
}

bool pointer_held_elsewhere(SDL_Window* window) {
  Window xwindow = 0;
  Display* display = display_of(window, &xwindow);
  if (display == nullptr) return false;
  const int result =
      XGrabPointer(display, xwindow, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XFlush(display);
  return result == AlreadyGrabbed || result == GrabFrozen;
}

}  // namespace x11
