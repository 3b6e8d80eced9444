/*
 * Each function puts its question to the X server and waits for the reply, keeping nothing between
 * calls, so an answer holds only for that moment. Failures come back as ordinary values: no
 * position, or an input description with `found` still false.
 */
#include "pointer_probe.h"

#include <X11/extensions/XInput2.h>

#include <string_view>

#include "x_server.h"

namespace x11 {

std::optional<PointXY> pointer(const XServer& x) {
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(x.display, x.window, &root, &child, &root_x, &root_y, &win_x, &win_y, &mask)) {
    return std::nullopt;
  }
  return PointXY{root_x, root_y};
}

XwaylandInput xwayland(const XServer& x) {
  XwaylandInput input;
  int event = 0, error = 0;
  if (!XQueryExtension(x.display, "XInputExtension", &input.xinput_opcode, &event, &error)) {
    return input;
  }
  // The same version SDL announces: a client may not ask for a lower one later.
  int major = 2, minor = 2;
  if (XIQueryVersion(x.display, &major, &minor) != Success || major < 2) return input;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(x.display, XIAllDevices, &count);
  if (devices == nullptr) return input;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = devices[i].name ? devices[i].name : "";
    // xwayland-pointer:N, xwayland-relative-pointer:N, xwayland-keyboard:N...
    if (name.starts_with("xwayland-")) input.found = true;
    // Checked after `found` is set, so a keyboard's name alone identifies the server while both
    // pointer ids stay 0. Master devices are passed over here too; with several matching slaves
    // the last one listed wins.
    if (devices[i].use != XISlavePointer) continue;
    if (name.starts_with("xwayland-relative-pointer:"))
      input.relative_pointer = devices[i].deviceid;
    if (name.starts_with("xwayland-pointer:")) input.pointer = devices[i].deviceid;
  }
  XIFreeDeviceInfo(devices);
  return input;
}

bool pointer_held_elsewhere(const XServer& x) {
  const int result = XGrabPointer(x.display, x.window, True,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  // The ungrab has no reply to wait for, so without the flush below it could sit in Xlib's buffer
  // while this client still held the pointer.
  if (result == GrabSuccess) XUngrabPointer(x.display, CurrentTime);
  XFlush(x.display);
  // Other refusals, such as GrabNotViewable for an unmapped window, do not count as another
  // client's hold.
  return result == AlreadyGrabbed || result == GrabFrozen;
}

}  // namespace x11
