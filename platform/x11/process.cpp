#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "backend.h"
#include "error_line.h"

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
  // start-up. An empty table costs nothing.
  setenv("XCOMPOSEFILE", "/dev/null", 1);
}

// No box: every start failure here is about the display itself (none, the
// wrong kind, a window manager that does not answer), where a box could not
// show either, and a box is a helper process that could outlive the game.
void report_start_failure(const std::string& message) { error_line(message); }
