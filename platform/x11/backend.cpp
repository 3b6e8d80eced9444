// What the X11 backend gives the composition root (backend.h).
#include "backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>

#include "error_line.h"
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
  // The window's text properties name the user's locale (WM_LOCALE_NAME).
  // Only the character type is taken: numbers are still read the C way.
  std::setlocale(LC_CTYPE, "");
  // The game takes no text input, yet the input method SDL opens parses the
  // locale's Compose table: half a megabyte in a UTF-8 locale, a quarter of
  // start-up. An empty table costs nothing. (xkbcommon refuses /dev/null and
  // every empty file with a line of its own, but only SDL's Wayland driver
  // reads it through xkbcommon, and the game never starts that driver.)
  setenv("XCOMPOSEFILE", "/dev/null", 1);
}

// No box: every start failure here is about the display itself (none, the
// wrong kind, a window manager that does not answer), where a box could not
// show either, and a box is a helper process that could outlive the game.
void report_start_failure(const std::string& message) { error_line(message); }

namespace {

// The game keeps nothing that could be lost, so it ends on the spot, from
// wherever it is: also inside a call of the window system that never returns.
extern "C" void end_now(int /*signal*/) { _exit(0); }

}  // namespace

void end_on_termination_signals() {
  struct sigaction action {};
  action.sa_handler = end_now;
  sigemptyset(&action.sa_mask);
  sigset_t ending{};
  sigemptyset(&ending);
  // A hang-up (the session or terminal went away) is an ordinary end, like a
  // right click. Installed even where the parent left them ignored or
  // blocked: a game started in the background must still end on request.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &action, nullptr);
    sigaddset(&ending, signal);
  }
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error) {
  return X11Platform::create(surface, error);
}
