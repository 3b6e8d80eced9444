// The window procedure and the waits: how messages become the game's events.
#include <windows.h>
#include <windowsx.h>

#include "placement.h"
#include "screen_scale.h"
#include "tick_arithmetic.h"
#include "window_face.h"
#include "windows_platform.h"

namespace {
constexpr UINT put_back_message = WM_APP + 1;
// How long a pump goes on reading messages that arrived before its deadline
// once the deadline has passed.
constexpr std::int64_t late_reading_us = 2'000;
}  // namespace

LRESULT CALLBACK WindowsPlatform::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WindowsPlatform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, w, l);
  return self->handle(message, w, l);
}

LRESULT WindowsPlatform::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE:
      // The game decides; the window is not destroyed here.
      events_.push_back(Event::close);
      return 0;
    case WM_LBUTTONUP: released(MouseButton::left, l); return 0;
    case WM_MBUTTONUP: released(MouseButton::middle, l); return 0;
    case WM_RBUTTONUP: released(MouseButton::right, l); return 0;
    case WM_SETCURSOR:
      if (LOWORD(l) == HTCLIENT) {
        SetCursor(cursor_over_surface() ? crosshair_ : arrow_);
        return TRUE;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = BeginPaint(window_, &paint)) {
        presenter_.paint(dc);
        EndPaint(window_, &paint);
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // every client pixel is painted from our image
    case WM_MOVE:
      // The window cannot be moved: put it back, so the origin stays right.
      // Not from inside this message: wine is still applying the X server's
      // move then and would drop ours.
      if (placed_yet_ && placement::client_origin(window_) != placed_) {
        PostMessageW(window_, put_back_message, 0, 0);
      }
      return 0;
    case put_back_message: put_back(); return 0;
    case WM_NCLBUTTONDOWN:
      // Dragging the caption would start the system's modal move loop, which
      // stops the game's steps while it lasts.
      if (w == HTCAPTION) return 0;
      break;
    case WM_SYSCOMMAND:
      switch (w & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE: return 0;
        default: break;
      }
      break;
    case WM_ENDSESSION:
      // The session is ending (log-off, shut-down): nothing to save.
      if (w) ExitProcess(0);
      return 0;
    case WM_DPICHANGED:
      // The scale is chosen once; the window keeps its size and place.
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, w, l);
}

void WindowsPlatform::released(MouseButton button, LPARAM at) {
  // A release before the title exists has nothing to act on: dropped.
  if (!placed_yet_) return;
  const int x = floor_div(GET_X_LPARAM(at), scale_), y = floor_div(GET_Y_LPARAM(at), scale_);
  if (!window_face::over_surface(x, y)) return;
  switch (button) {
    case MouseButton::left: events_.push_back(Event::release_left); break;
    case MouseButton::middle: events_.push_back(Event::release_middle); break;
    case MouseButton::right: events_.push_back(Event::release_right); break;
  }
}

bool WindowsPlatform::cursor_over_surface() {
  POINT p{};
  if (!GetCursorPos(&p) || !ScreenToClient(window_, &p)) return false;
  return window_face::over_surface(floor_div(static_cast<int>(p.x), scale_),
                                   floor_div(static_cast<int>(p.y), scale_));
}

bool WindowsPlatform::deliver(InputHandlers& handlers) {
  bool any = false;
  // A handler may run a whole round and pump again inside: take each event
  // off the queue before handing it over.
  while (!events_.empty()) {
    const Event e = events_.front();
    events_.pop_front();
    any = true;
    switch (e) {
      case Event::release_left: handlers.on_release(MouseButton::left); break;
      case Event::release_middle: handlers.on_release(MouseButton::middle); break;
      case Event::release_right: handlers.on_release(MouseButton::right); break;
      case Event::close: handlers.on_close_request(); break;
    }
  }
  return any;
}

bool WindowsPlatform::drain(const std::uint32_t* deadline, InputHandlers& handlers) {
  bool any = deliver(handlers);
  // A message counts by its own time, not by when it is read: everything
  // that arrived before the deadline, however late this pump came round, and
  // what arrived later waits for the next pump. Message times come from
  // GetTickCount, not from our tick: reading it now places that clock
  // against ours.
  arrival_.note(GetTickCount(), clock_.tick());
  const std::int64_t started_us = clock_.now_us();
  for (;;) {
    // Under a flood wine turns X input into messages more slowly than it
    // comes, so what arrived before the deadline may take seconds to read:
    // past the deadline a pump reads for a short while only, and the step
    // still comes on time.
    if (deadline != nullptr && clock_.until(*deadline) <= -late_reading_us &&
        clock_.now_us() - started_us >= late_reading_us) {
      break;
    }
    MSG msg;
    if (held_) {
      msg = *held_;
      held_.reset();
    } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      break;
    }
    const std::uint32_t arrived = arrival_.note(msg.time, clock_.tick());
    // Both wrap at 2^32 ms: compared by their difference.
    if (deadline != nullptr && !tick_before(arrived, *deadline)) {
      held_ = msg;
      break;
    }
    DispatchMessageW(&msg);
    if (deliver(handlers)) any = true;
  }
  return any;
}

void WindowsPlatform::pump_until(std::uint32_t deadline, InputHandlers& handlers) {
  presenter_.present(window_, false);
  for (;;) {
    if (drain(&deadline, handlers)) return;
    const std::int64_t left_us = clock_.until(deadline);
    if (left_us <= 0) return;
    // Even at 1 ms timer resolution a wait can wake up to a millisecond
    // late: block until a millisecond before the deadline, wake on any
    // message, and look at the queue continuously only in that last stretch.
    clock_.wait_for_messages(left_us - 1000);
  }
}

void WindowsPlatform::pump(InputHandlers& handlers) {
  presenter_.present(window_, false);
  if (drain(nullptr, handlers)) return;
  MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  drain(nullptr, handlers);
}
