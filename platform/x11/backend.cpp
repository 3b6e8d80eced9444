#include "backend.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "short_lines.h"
#include "x11_platform.h"

void prepare_process() {
  // A launcher may start the game with standard input, output or error
  // closed; the X connection would then take descriptor 1 or 2, and whatever
  // a library prints would go into the X stream and hang the game.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDWR);  // the lowest free: `fd`
    if (opened > 2) close(opened);
  }
  // The game needs no session bus. Without an address libdbus would launch a
  // bus daemon that outlives the game and writes into HOME; an address no
  // transport accepts makes it fail at once instead.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error) {
  return X11Platform::create(surface, error);
}

void report_start_failure(const std::string& message, bool show_box) {
  std::fprintf(stderr, "marutawari: %s\n", message.c_str());
  if (!show_box) return;
  // Only on a display that answers: without one SDL would look for a helper
  // program on the PATH to show the box.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XCloseDisplay(display);
  // Short lines: SDL makes the box as wide as the longest one, and it must
  // fit an 800 x 600 screen.
  const std::string text = in_short_lines(message, 48);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "marutawari", text.c_str(), nullptr);
}
