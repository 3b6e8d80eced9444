/*
 * Puts questions and requests to the X server over the connection and window SDL already holds.
 * Functions that talk to the server fetch those handles afresh through handles() and have a
 * fallback answer when the window is not an X11 one. Placing a window takes several calls in
 * order: request_frame_extents while it is unmapped, place_before_map to read the answer and move
 * it, map_raised to show it, then wait_viewable, which polls viewable until the server has mapped
 * it.
 */
#include "x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace x11 {
namespace {

struct Handles {
  Display* display = nullptr;
  Window window = 0;
};

// Both handles stay SDL's: callers use them for one call and must not close or destroy them.
std::optional<Handles> handles(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the struct the caller was built with, so it
  // must be filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return Handles{info.info.x11.display, info.info.x11.window};
}

}  // namespace

std::optional<PointXY> pointer(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return std::nullopt;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  // False means the pointer is on another screen than the window, where its position relative to
  // this window's root has no meaning.
  if (!XQueryPointer(h->display, h->window, &root, &child, &root_x, &root_y, &win_x, &win_y,
                     &mask)) {
    return std::nullopt;
  }
  return PointXY{root_x, root_y};
}

double desktop_dpi(SDL_Window* window) {
  constexpr double standard = 96;
  const auto h = handles(window);
  if (!h) return standard;
  // This string is Xlib's own copy of the resources, read when the connection was opened. It must
  // not be freed, and later changes to the desktop's settings do not show in it.
  const char* resources = XResourceManagerString(h->display);
  if (resources == nullptr) return standard;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  double dpi = standard;
  char* type = nullptr;
  XrmValue value{};
  if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    // value.addr points into the database, so the number is read before the database is destroyed.
    dpi = std::atof(value.addr);
  }
  if (db) XrmDestroyDatabase(db);
  return dpi;
}

bool window_manager_running(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return false;
  // With True the atom is looked up but not created. None means no client has ever named it on
  // this server, so no manager has set the property either.
  const Atom check = XInternAtom(h->display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads a single item from the root window. A missing property still returns Success, but with
  // type None, which is why the type and the count are tested too.
  const int status = XGetWindowProperty(h->display, DefaultRootWindow(h->display), check, 0, 1,
                                        False, XA_WINDOW, &type, &format, &count, &after, &data);
  const bool running = status == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return running;
}

void map_raised(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return;
  XMapRaised(h->display, h->window);
  // Xlib buffers requests, and nothing here waits for a reply that would push this one out.
  XFlush(h->display);
}

bool viewable(SDL_Window* window) {
  const auto h = handles(window);
  // Without an X11 window there is nothing to wait for, so true lets wait_viewable return at once.
  if (!h) return true;
  XWindowAttributes attributes{};
  // IsViewable needs the window and all its ancestors mapped. It says nothing about other windows
  // covering it.
  return XGetWindowAttributes(h->display, h->window, &attributes) &&
         attributes.map_state == IsViewable;
}

void request_fixed_dialog_frame(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return;
  // The Motif hints most window managers honour: flags, functions, decorations.
  constexpr long functions_flag = 1, decorations_flag = 2;
  constexpr long function_close = 32;
  constexpr long decoration_border = 2, decoration_title = 8, decoration_menu = 16;
  // The flags word, 1 | 2 = 3, says that the next two words count. Functions is 32, close alone,
  // and decorations is 2 | 8 | 16 = 26. The last two words stay unused at 0.
  const long hints[5] = {functions_flag | decorations_flag, function_close,
                         decoration_border | decoration_title | decoration_menu, 0, 0};
  const Atom motif = XInternAtom(h->display, "_MOTIF_WM_HINTS", False);
  // Xlib takes format 32 items as an array of long, even where long has 64 bits, so the array must
  // not become one of 32-bit integers.
  XChangeProperty(h->display, h->window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

std::optional<PointXY> client_origin(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return std::nullopt;
  Window child = 0;
  int x = 0, y = 0;
  // Translates the window's own (0, 0) into root coordinates. This stays right when a manager has
  // put the window inside a frame, where its position relative to its parent would not.
  if (!XTranslateCoordinates(h->display, h->window, DefaultRootWindow(h->display), 0, 0, &x, &y,
                             &child)) {
    return std::nullopt;
  }
  return PointXY{x, y};
}

}  // namespace x11

namespace x11 {
namespace {

// Looks for the feature in the list of atoms the manager publishes on the root window. A missing
// list counts as no support, and at most 4096 entries are read.
bool supported_by_manager(Display* display, Atom feature) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  if (supported == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == feature;
  }
  if (data) XFree(data);
  return found;
}

// left, right, top, bottom, once the manager has set them.
std::optional<std::array<long, 4>> frame_extents(Display* display, Window window, Atom extents) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::array<long, 4>> found;
  // Accepts exactly four items. Anything else, such as a property not set yet, gives none, and
  // place_before_map tries again.
  if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4 && data) {
    const auto* values = reinterpret_cast<const long*>(data);
    found = std::array<long, 4>{values[0], values[1], values[2], values[3]};
  }
  if (data) XFree(data);
  return found;
}

}  // namespace

// True means only that the request was sent. The answer comes later as a property on the window,
// which place_before_map reads.
bool request_frame_extents(SDL_Window* window) {
  const auto h = handles(window);
  if (!h) return false;
  Display* display = h->display;
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", True);
  if (request == None || !supported_by_manager(display, request)) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = h->window;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  // Sent to the root window with these two masks, the message reaches the window manager, which
  // selects for them there.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  return true;
}

// Moves the window by the frame's left and top thickness. For a client area wanted at (100, 100)
// with a frame 4 wide on the left and 24 high at the top, the window goes to (96, 76).
std::optional<FrameExtents> place_before_map(SDL_Window* window, PointXY client) {
  const auto h = handles(window);
  if (!h) return std::nullopt;
  Display* display = h->display;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
  if (extents == None) return std::nullopt;
  // The manager answers within a millisecond or two; one that never does
  // costs 20 ms here.
  std::optional<std::array<long, 4>> frame;
  for (int tries = 0; tries < 80 && !(frame = frame_extents(display, h->window, extents));
       ++tries) {
    const timespec pause{0, 250'000};
    nanosleep(&pause, nullptr);
  }
  if (!frame) return std::nullopt;
  const FrameExtents found{static_cast<int>((*frame)[0]), static_cast<int>((*frame)[1]),
                           static_cast<int>((*frame)[2]), static_cast<int>((*frame)[3])};
  // A framed window's position is its frame's corner (north-west gravity).
  XMoveWindow(display, h->window, client.x - found.left, client.y - found.top);
  XFlush(display);
  return found;
}

// Checks four times per millisecond: a limit of 50 allows 200 sleeps of 250 microseconds. Only the
// sleeps are counted, so the round trips in viewable come on top.
bool wait_viewable(SDL_Window* window, int limit_ms) {
  for (int waited_us = 0; waited_us < limit_ms * 1000; waited_us += 250) {
    if (viewable(window)) return true;
    const timespec pause{0, 250'000};
    nanosleep(&pause, nullptr);
  }
  // One last look after the final sleep. It is also the only one when the limit is 0.
  return viewable(window);
}

}  // namespace x11
