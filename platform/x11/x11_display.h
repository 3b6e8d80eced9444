#pragma once

#include <optional>

#include "point_xy.h"

struct SDL_Window;

// What SDL does not tell about the X server: the live pointer, the desktop's
// dpi, whether a window manager runs, and where a window really is.
namespace x11 {
// The X server's own pointer position. SDL's cached global mouse state is not
// refreshed by pointer moves that other programs inject.
std::optional<PointXY> pointer(SDL_Window* window);
// The desktop's dots per inch from the Xft.dpi resource, 96 where it sets none.
double desktop_dpi(SDL_Window* window);
bool window_manager_running(SDL_Window* window);
// Asks for the window to be mapped and raised, without waiting.
void map_raised(SDL_Window* window);
// Whether the window is mapped and can be seen.
bool viewable(SDL_Window* window);
// Asks the window manager for a fixed dialog: a caption and a close button,
// no resizing, minimising, maximising or moving by hand.
void request_fixed_dialog_frame(SDL_Window* window);
// The client area's top-left corner in root-window coordinates.
std::optional<PointXY> client_origin(SDL_Window* window);
}  // namespace x11

namespace x11 {
// Asks the window manager how thick the frame of a window that is not mapped
// yet will be (_NET_REQUEST_FRAME_EXTENTS), where the manager offers that.
// False when it does not.
bool request_frame_extents(SDL_Window* window);
// The thickness of a window manager's frame on each side.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};
// Then puts the window where its client area will stand at `client` once
// the manager frames it, so it shows in its place and never moves. Waits a
// few milliseconds at most for the answer to the request; none when there is
// none.
std::optional<FrameExtents> place_before_map(SDL_Window* window, PointXY client);
// Waits, at most `limit_ms`, until the window can be seen.
bool wait_viewable(SDL_Window* window, int limit_ms);
}  // namespace x11
