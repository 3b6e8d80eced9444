#pragma once

#include <optional>

#include "point_xy.h"

struct XServer;

// What the game asks of the window manager about its window, through the
// hints and messages managers honour.
namespace x11 {
bool window_manager_running(const XServer& x);
// Asks the window manager for a fixed dialog: a caption and a close button,
// no resizing, minimising, maximising or moving by hand.
void request_fixed_dialog_frame(const XServer& x);
// Asks the window manager how thick the frame of a window that is not mapped
// yet will be (_NET_REQUEST_FRAME_EXTENTS), where the manager offers that.
// False when it does not.
bool request_frame_extents(const XServer& x);
// The thickness of a window manager's frame on each side.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};
// Then puts the window where its client area will stand at `client` once
// the manager frames it, so it shows in its place and never moves. Waits a
// few milliseconds at most for the answer to the request; none when there is
// none.
std::optional<FrameExtents> place_before_map(const XServer& x, PointXY client);
}  // namespace x11
