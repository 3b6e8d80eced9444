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
