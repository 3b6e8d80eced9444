/*
 * Maps the window, waits for the server to report it viewable, and finds where its client area
 * lies on the root window.
 */
#include "server_window.h"

#include <ctime>

#include "x_server.h"

namespace x11 {

void map_raised(const XServer& x) {
  XMapRaised(x.display, x.window);
  XFlush(x.display);
}

bool viewable(const XServer& x) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(x.display, x.window, &attributes) &&
         attributes.map_state == IsViewable;
}

bool wait_viewable(const XServer& x, int limit_ms) {
  // A limit of 2 ms gives eight pauses of 250 microseconds. Only the pauses count, so slow replies
  // lengthen the wait; a limit of 0 still looks once.
  for (int waited_us = 0; waited_us < limit_ms * 1000; waited_us += 250) {
    if (viewable(x)) return true;
    const timespec pause{0, 250'000};
    nanosleep(&pause, nullptr);
  }
  return viewable(x);
}

PointXY client_origin(const XServer& x) {
  // The root is the window's own screen's, so the translation cannot fail.
  Window child = 0;
  PointXY origin;
  XTranslateCoordinates(x.display, x.window, x.root(), 0, 0, &origin.x, &origin.y, &child);
  return origin;
}

}  // namespace x11
