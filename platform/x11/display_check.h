#pragma once

#include <optional>
#include <string>

// What stands between the game and a window on an X server, said so that a
// player can act on it.
namespace x11 {
// Why SDL_VIDEODRIVER, as the user set it, leaves the game no X11 driver;
// none when it is unset or lists x11.
std::optional<std::string> refused_video_driver();
// After SDL could not open the display: what is missing, asked of the
// environment and the server directly.
std::string why_no_display(const std::string& sdl_error);
}  // namespace x11
