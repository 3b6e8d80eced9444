/*
 * Wraps the raw Xlib calls around the connection and window borrowed from SDL: atoms are looked up
 * by name, then used to read properties. wait_for_events sleeps on the same connection without
 * taking any event from it, so events stay there for SDL.
 */
#include "x_server.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

std::optional<XServer> XServer::of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XServer{info.info.x11.display, info.info.x11.window};
}

Atom XServer::existing_atom(const char* name) const { return XInternAtom(display, name, True); }

Atom XServer::atom(const char* name) const { return XInternAtom(display, name, False); }

std::optional<std::vector<long>> XServer::property(Window owner, Atom name, Atom type,
                                                   long max_items) const {
  Atom found_type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::vector<long>> items;
  // A property that exists but is empty gives an empty vector, while a missing one, or one of
  // another type or format, gives none.
  if (XGetWindowProperty(display, owner, name, 0, max_items, False, type, &found_type, &format,
                         &count, &after, &data) == Success &&
      found_type == type && format == 32) {
    const auto* values = reinterpret_cast<const long*>(data);
    items.emplace(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

void XServer::wait_for_events(const timespec* limit) const {
  // Requests still in Xlib's buffer must go out before the sleep, or the wait could be for an
  // answer to a question never sent.
  XFlush(display);
  // A round trip made while handling events may have read more into Xlib's
  // own queue; the socket would not show them.
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  pollfd readable{ConnectionNumber(display), POLLIN, 0};
  ppoll(&readable, 1, limit, nullptr);
}
