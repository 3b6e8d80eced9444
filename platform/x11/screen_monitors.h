#pragma once

#include <vector>

#include "kept_cursor.h"

struct XServer;

// The window's screen as the X server has it now. SDL's list of displays is
// the one from start-up: it does not follow a change of mode.
namespace x11 {
// The monitors, in screen pixels: RandR's, or the whole screen as one where
// the server has no RandR 1.5.
std::vector<ScreenRect> monitors(const XServer& x);
// From now on the root window's ConfigureNotify comes with the other events
// whenever the screen changes size.
void watch_screen_size(const XServer& x);
}  // namespace x11
