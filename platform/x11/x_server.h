#pragma once

#include <X11/Xlib.h>

#include <ctime>
#include <optional>
#include <vector>

struct SDL_Window;

// Xlib beside SDL: SDL's own connection to the X server and the game's
// window on it, taken from SDL once, when the window exists. Whatever the
// game asks the server that SDL does not ask goes through these; only the
// backend's sources include this, so Xlib's names stay out of every header.
struct XServer {
  Display* display = nullptr;
  Window window = 0;

  // The handles of a window made by SDL's x11 driver; none for any other.
  static std::optional<XServer> of(SDL_Window* window);

  Window root() const { return DefaultRootWindow(display); }
  // An atom some client has already named; None when none has.
  Atom existing_atom(const char* name) const;
  Atom atom(const char* name) const;
  // Up to `max_items` items of `owner`'s property `name` when it holds
  // format 32 items of `type` (Xlib hands them on as longs); none otherwise.
  std::optional<std::vector<long>> property(Window owner, Atom name, Atom type,
                                            long max_items) const;
  // Sends what was asked of the server, then sleeps until it has sent
  // something to read or `limit` has passed (none: no limit).
  void wait_for_events(const timespec* limit) const;
};
