/*
 * Finds the reason the game can get no X11 window and words it as one message for the player. One
 * check compares SDL_VIDEODRIVER with the drivers built into SDL and needs no display; the other
 * runs after SDL has failed and makes its own xcb connection to see where that stops. Both try
 * specific causes before general ones, so the order of the tests decides which message appears.
 * Nothing is kept between calls.
 */
#include "display_check.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace x11 {
namespace {

// Unset and empty both come back as "", so callers test only for empty.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool same_name(std::string_view a, std::string_view b) {
  // The sizes are compared first because a view into a list has no terminator; equal sizes also
  // keep a prefix such as "x1" from matching "x11".
  return a.size() == b.size() && SDL_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// SDL tries the names of a comma-separated list in turn.
std::vector<std::string_view> listed(std::string_view drivers) {
  // The names are views into the caller's string, which must outlive them. "x11,dummy" gives two
  // names; a trailing comma adds none.
  std::vector<std::string_view> names;
  while (!drivers.empty()) {
    const std::size_t comma = drivers.find(',');
    names.push_back(drivers.substr(0, comma));
    drivers = comma == std::string_view::npos ? "" : drivers.substr(comma + 1);
  }
  return names;
}

bool sdl_has_driver(std::string_view name) {
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    if (same_name(name, SDL_GetVideoDriver(i))) return true;
  }
  return false;
}

std::string sdl_drivers() {
  std::string all;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    all += (all.empty() ? "" : ", ") + std::string(SDL_GetVideoDriver(i));
  }
  return all;
}

// Whether this process may open one more descriptor; a connection to the
// server needs one, SDL more.
bool descriptors_left() {
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe >= 0) {
    close(probe);
    return true;
  }
  // Only a full process or system table counts as none left; a socket refused for another reason
  // says nothing about descriptors.
  return errno != EMFILE && errno != ENFILE;
}

std::string descriptor_limit() {
  rlimit limit{};
  // Without a finite limit there is no number to quote, and the message simply goes without it.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return "";
  return " (ulimit -n is " + std::to_string(limit.rlim_cur) + ")";
}

}  // namespace

std::optional<std::string> refused_video_driver() {
  const std::string asked = environment("SDL_VIDEODRIVER");
  if (asked.empty()) return std::nullopt;
  // Stays true only while every name is windowless: "dummy,wayland" ends false and gets the
  // general message.
  bool windowless = true;
  std::string unknown;
  for (const std::string_view name : listed(asked)) {
    if (same_name(name, "x11")) return std::nullopt;
    if (!sdl_has_driver(name)) unknown += (unknown.empty() ? "" : ", ") + std::string(name);
    windowless = windowless && (same_name(name, "dummy") || same_name(name, "offscreen") ||
                                same_name(name, "evdev"));
  }
  const std::string what = "SDL_VIDEODRIVER=" + asked;
  if (!unknown.empty()) {
    return what + ": SDL has no video driver named " + unknown + " (it has " + sdl_drivers() +
           "), and the game runs only on x11; unset SDL_VIDEODRIVER to play";
  }
  if (windowless) return what + " shows no window; unset SDL_VIDEODRIVER to play";
  return what + " is not the X11 driver the game runs on; unset SDL_VIDEODRIVER to play";
}

std::string why_no_display(const std::string& sdl_error) {
  const std::string display = environment("DISPLAY");
  if (display.empty()) {
    if (!environment("WAYLAND_DISPLAY").empty()) {
      return "this Wayland session has no Xwayland (WAYLAND_DISPLAY is set, DISPLAY is not); "
             "the game needs Xwayland or an X server";
    }
    return "DISPLAY is not set; run it inside a graphical session";
  }
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  // xcb_connect returns an object even on failure, so the error is read from it and it is still
  // disconnected.
  const int failure = xcb_connection_has_error(connection);
  // Asked while the connection is open: SDL needs more descriptors than one
  // connection, so a server reached with the last one is still too few.
  const bool more = descriptors_left();
  xcb_disconnect(connection);
  const std::string where = "DISPLAY=" + display;
  switch (failure) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return where + " is not the name of a display (as :0, :0.1 or host:0)";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "the X server at " + where + " has no screen " + std::to_string(screen);
    default: break;
  }
  // Tested before the general failure, since a lack of descriptors can itself make the connection
  // fail.
  if (!more) {
    return "too few file descriptors" + descriptor_limit() + "; raise the limit to play";
  }
  if (failure != 0) return "no X server answers at " + where + ", or it refused the connection";
  return "no display could be opened at " + where + " (" + sdl_error + ")";
}

}  // namespace x11
