/*
 * Queries the X server about Xwayland's input devices and pointer grabs, starting from an SDL
 * window. Both queries first get the display through display_of, and answer "not found" or "not
 * held" when SDL does not run on X11.
 */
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
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (xwindow) *xwindow = info.info.x11.window;
  // The connection stays SDL's own: callers use it but must not close it.
  return info.info.x11.display;
}

}  // namespace

XwaylandInput xwayland(SDL_Window* window) {
  XwaylandInput input;
  Display* display = display_of(window, nullptr);
  if (display == nullptr) return input;
  int event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &input.xinput_opcode, &event, &error)) {
    return input;
  }
  // The same version SDL announces: a client may not ask for a lower one later.
  int major = 2, minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success || major < 2) return input;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  if (devices == nullptr) return input;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = devices[i].name ? devices[i].name : "";
    // xwayland-pointer:N, xwayland-relative-pointer:N, xwayland-keyboard:N...
    if (name.starts_with("xwayland-")) input.found = true;
    // A device named "xwayland-relative-pointer:12" sets both fields, "xwayland-keyboard:12" only
    // `found`. If several match, the last one's id stays.
    if (name.starts_with("xwayland-relative-pointer:") && devices[i].use == XISlavePointer) {
      input.relative_pointer = devices[i].deviceid;
    }
  }
  XIFreeDeviceInfo(devices);
  return input;
}

bool pointer_held_elsewhere(SDL_Window* window) {
  Window xwindow = 0;
  Display* display = display_of(window, &xwindow);
  if (display == nullptr) return false;
  const int result =
      XGrabPointer(display, xwindow, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  // Only a grab that succeeded is given back. The flush sends the release at once; left in Xlib's
  // buffer, it would keep the pointer from other clients.
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XFlush(display);
  return result == AlreadyGrabbed || result == GrabFrozen;
}

}  // namespace x11
