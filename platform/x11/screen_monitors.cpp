#include "screen_monitors.h"

#include <X11/extensions/Xrandr.h>

#include "x_server.h"

namespace x11 {

std::vector<ScreenRect> monitors(const XServer& x) {
  std::vector<ScreenRect> found;
  int opcode = 0, event = 0, error = 0;
  int major = 0, minor = 0;
  // Xlib's own question first: libXrandr says so on standard error when the
  // server has no RandR.
  if (XQueryExtension(x.display, "RANDR", &opcode, &event, &error) &&
      XRRQueryVersion(x.display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
    int count = 0;
    if (XRRMonitorInfo* m = XRRGetMonitors(x.display, x.root(), True, &count)) {
      for (int i = 0; i < count; ++i) found.push_back({m[i].x, m[i].y, m[i].width, m[i].height});
      XRRFreeMonitors(m);
    }
  }
  XWindowAttributes root{};
  if (found.empty() && XGetWindowAttributes(x.display, x.root(), &root)) {
    found.push_back({0, 0, root.width, root.height});
  }
  return found;
}

void watch_screen_size(const XServer& x) {
  // Added to what SDL asks of the root on the same connection, not in its place.
  XWindowAttributes root{};
  if (!XGetWindowAttributes(x.display, x.root(), &root)) return;
  XSelectInput(x.display, x.root(), root.your_event_mask | StructureNotifyMask);
}

}  // namespace x11
