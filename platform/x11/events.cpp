#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <ctime>

#include "clock.h"
#include "sound_player.h"
#include "tick_arithmetic.h"
#include "window_face.h"
#include "x11_platform.h"
#include "x_server.h"

namespace {

bool is_close_request(const SDL_Event& e) {
  return e.type == SDL_QUIT ||
         (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

// Button events are the ones that fall on one side of a deadline or the
// other; everything else is delivered whenever it is read.
bool is_timed(const SDL_Event& e) {
  return e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEBUTTONDOWN;
}

// The X server's stamp on an event, if it carries one.
bool stamp_of(const XEvent& x, Time& stamp) {
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease: stamp = x.xbutton.time; return true;
    case MotionNotify: stamp = x.xmotion.time; return true;
    case EnterNotify:
    case LeaveNotify: stamp = x.xcrossing.time; return true;
    case KeyPress:
    case KeyRelease: stamp = x.xkey.time; return true;
    case PropertyNotify: stamp = x.xproperty.time; return true;
    default: return false;
  }
}

}  // namespace

void X11Platform::pump_until(std::uint32_t deadline, InputHandlers& handlers) {
  pointer_.retry_grab(tick());
  presenter_.present(false);
  if (sound_) sound_->rest_when_silent();
  deliver(&deadline, handlers);
}

void X11Platform::pump(InputHandlers& handlers) {
  presenter_.present(false);
  deliver(nullptr, handlers);
}

// Every event that arrived before the deadline is delivered in this wait,
// even one read after it; one that arrived at the deadline or later stays
// first in the queue for the next. The server's stamps decide, so neither the
// moment of waking nor the time it takes to read a flood moves an event from
// one side to the other.
void X11Platform::deliver(const std::uint32_t* deadline, InputHandlers& handlers) {
  for (;;) {
    SDL_PumpEvents();
    SDL_Event e;
    bool delivered = false;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      // Never later than the tick it was read at, so an event held back here
      // means the deadline has passed.
      if (deadline && is_timed(e) && !tick_before(arrival_.latest(), *deadline)) return;
      if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) break;
      if (e.type == SDL_SYSWMEVENT) {
        note_arrival(e);
        keep_in_place(e);
        continue;
      }
      // May run a whole round, which takes events from the same queue.
      handle(e, handlers);
      delivered = true;
    }
    if (delivered || (deadline && !tick_before(tick(), *deadline))) return;
    wait_for_the_server(deadline);
  }
}

// Sleeps on the X connection until something can be read or the deadline
// comes, to the nanosecond; nothing spins.
void X11Platform::wait_for_the_server(const std::uint32_t* deadline) {
  if (!deadline) {
    window_.x_server().wait_for_events(nullptr);
    return;
  }
  const std::int64_t left_ns = ns_until_tick(*deadline, monotonic_ns());
  if (left_ns <= 0) return;
  const timespec left{static_cast<time_t>(left_ns / 1'000'000'000),
                      static_cast<long>(left_ns % 1'000'000'000)};
  window_.x_server().wait_for_events(&left);
}

void X11Platform::note_arrival(const SDL_Event& e) {
  if (e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  Time stamp = 0;
  if (stamp_of(e.syswm.msg->msg.x11.event, stamp)) {
    arrival_.note(static_cast<std::uint32_t>(stamp), tick());
  }
}

void X11Platform::keep_in_place(const SDL_Event& e) {
  if (e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  // A window manager that starts, or replaces another, reparents the window
  // into a frame of its own and places that frame as it likes. SDL reports
  // no move when the client stands in the new frame as it stood in the old,
  // so every change of parent or place is checked here.
  const Window own = window_.x_server().window;
  if ((x.type == ReparentNotify && x.xreparent.window == own) ||
      (x.type == ConfigureNotify && x.xconfigure.window == own)) {
    window_.put_back();
  } else if (x.type == ConfigureNotify && x.xconfigure.window == window_.x_server().root()) {
    // A new mode (xrandr) shrank or grew the screen.
    window_.fit_on_screen();
  }
}

void X11Platform::during_placement(const SDL_Event& e) {
  if (e.type == SDL_SYSWMEVENT) {
    note_arrival(e);
  } else if (is_close_request(e)) {
    end();
  }
  // Everything else is dropped, releases on purpose: the title is not drawn
  // yet, so a click cannot have been meant to start a round. What the
  // placement changed is presented once it is done.
}

void X11Platform::handle(const SDL_Event& e, InputHandlers& handlers) {
  if (is_close_request(e)) {
    handlers.on_close_request();
    return;
  }
  if (pointer_.relative_motion(e)) return;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MOVED) {
        window_.put_back();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        presenter_.present(true);
      }
      break;
    case SDL_MOUSEMOTION: pointer_.motion(e.motion); break;
    case SDL_MOUSEBUTTONUP: {
      if (!pointer_.release_over_surface(e.button.x, e.button.y)) {
        break;  // releases over the margin have no meaning
      }
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: handlers.on_release(MouseButton::left); break;
        case SDL_BUTTON_MIDDLE: handlers.on_release(MouseButton::middle); break;
        case SDL_BUTTON_RIGHT: handlers.on_release(MouseButton::right); break;
        default: break;
      }
      break;
    }
    default: break;
  }
}
