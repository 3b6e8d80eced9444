#pragma once

#include "point_xy.h"

struct XServer;

// The game's window as the X server holds it: whether it is mapped, and
// where its client area stands.
namespace x11 {
// Asks for the window to be mapped and raised, without waiting.
void map_raised(const XServer& x);
// Whether the window is mapped and can be seen.
bool viewable(const XServer& x);
// Waits, at most `limit_ms`, until the window can be seen.
bool wait_viewable(const XServer& x, int limit_ms);
// The client area's top-left corner in root-window coordinates.
PointXY client_origin(const XServer& x);
}  // namespace x11
