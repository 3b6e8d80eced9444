/*
 * Deals with the window manager through properties on the root and game windows and one client
 * message. To place a window, request_frame_extents() goes first, then place_before_map() polls
 * for the answer and moves the window, both before it is mapped. A missing atom or answer is
 * reported by the return value, so the caller can carry on without it.
 */
#include "window_manager.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <ctime>

#include "x_server.h"

namespace x11 {

bool window_manager_running(const XServer& x) {
  const Atom check = x.existing_atom("_NET_SUPPORTING_WM_CHECK");
  if (check == None) return false;
  const auto manager = x.property(x.root(), check, XA_WINDOW, 1);
  return manager && manager->size() == 1;
}

void request_fixed_dialog_frame(const XServer& x) {
  // The Motif hints most window managers honour: flags, functions, decorations.
  constexpr long functions_flag = 1, decorations_flag = 2;
  // Without the "all functions" bit (1), the hint lists what is allowed, so every function left
  // out is withheld.
  constexpr long function_close = 32;
  constexpr long decoration_border = 2, decoration_title = 8, decoration_menu = 16;
  // The flags come to 3 and the decorations to 2 + 8 + 16 = 26. The last two fields, input mode
  // and status, have no flag set and are ignored.
  const long hints[5] = {functions_flag | decorations_flag, function_close,
                         decoration_border | decoration_title | decoration_menu, 0, 0};
  const Atom motif = x.atom("_MOTIF_WM_HINTS");
  XChangeProperty(x.display, x.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

namespace {

// An atom outlives the client that created it, so its existence alone does not show that the
// present manager knows the feature; the manager's own list does.
bool supported_by_manager(const XServer& x, Atom feature) {
  const Atom supported = x.existing_atom("_NET_SUPPORTED");
  if (supported == None) return false;
  const auto features = x.property(x.root(), supported, XA_ATOM, 4096);
  return features && std::find(features->begin(), features->end(), static_cast<long>(feature)) !=
                         features->end();
}

}  // namespace

bool request_frame_extents(const XServer& x) {
  const Atom request = x.existing_atom("_NET_REQUEST_FRAME_EXTENTS");
  if (request == None || !supported_by_manager(x, request)) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.window;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  // A manager listens on the root window with these masks; the event's window field says which
  // window is meant.
  XSendEvent(x.display, x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x.display);
  // True means only that the request was sent; the answer arrives later as a property on the
  // window.
  return true;
}

std::optional<FrameExtents> place_before_map(const XServer& x, PointXY client) {
  const Atom extents = x.existing_atom("_NET_FRAME_EXTENTS");
  if (extents == None) return std::nullopt;
  // left, right, top, bottom, once the manager has set them. It answers
  // within a millisecond or two; one that never does costs 20 ms here.
  std::optional<std::vector<long>> frame;
  // An answer without exactly four values is dropped and asked for again, so after the loop
  // `frame` is either complete or null.
  for (int tries = 0; tries < 80; ++tries) {
    frame = x.property(x.window, extents, XA_CARDINAL, 4);
    if (frame && frame->size() == 4) break;
    frame.reset();
    const timespec pause{0, 250'000};
    nanosleep(&pause, nullptr);
  }
  if (!frame) return std::nullopt;
  // With a left side of 4 and a top of 30, a client area wanted at 100,200 puts the window at
  // 96,170.
  const FrameExtents found{static_cast<int>((*frame)[0]), static_cast<int>((*frame)[1]),
                           static_cast<int>((*frame)[2]), static_cast<int>((*frame)[3])};
  // A framed window's position is its frame's corner (north-west gravity).
  XMoveWindow(x.display, x.window, client.x - found.left, client.y - found.top);
  XFlush(x.display);
  return found;
}

}  // namespace x11
