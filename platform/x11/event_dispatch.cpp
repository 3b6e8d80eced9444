/*
 * Waits for input or a tick deadline and turns SDL events into calls on the game's handlers. Both
 * pumps present first, then wait, then drain the queue through handle. pump_until also returns
 * once an event has ended its wait, so it may come back before the deadline.
 */
#include <SDL.h>

#include <cstdint>
#include <ctime>

#include "window_face.h"
#include "x11_platform.h"

namespace {

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

void X11Platform::pump_until(std::uint32_t deadline, InputHandlers& handlers) {
  presenter_.present(false);
  SDL_Event e;
  for (;;) {
    const std::int64_t now = monotonic_ns();
    const std::int64_t now_ms = now / 1'000'000;
    // The signed difference survives the tick's wrap while the deadline is less than 2^31 ms away:
    // deadline 5 with the tick at 4294967290 leaves 11 ms.
    const auto remaining_ms =
        static_cast<std::int32_t>(deadline - static_cast<std::uint32_t>(now_ms));
    if (remaining_ms <= 0) break;
    const std::int64_t deadline_ns = (now_ms + remaining_ms) * 1'000'000;
    const std::int64_t left_ns = deadline_ns - now;
    // Above 2 ms the timeout is at least 1: with 16.7 ms left it is 15, and the next turn of the
    // loop takes the remainder.
    if (left_ns > 2'000'000) {
      // The event wait counts whole milliseconds and wakes late; stop short
      // of the deadline and sleep the rest precisely.
      const auto timeout = static_cast<int>((left_ns - 1'000'000) / 1'000'000);
      if (SDL_WaitEventTimeout(&e, timeout)) {
        handle(e, handlers);
        break;
      }
      continue;
    }
    const timespec until{static_cast<time_t>(deadline_ns / 1'000'000'000),
                         static_cast<long>(deadline_ns % 1'000'000'000)};
    // The wake-up time is absolute, so a sleep cut short by a signal resumes towards the same
    // instant.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
    break;
  }
  // What else is pending, but never past the deadline: a flood of input must
  // not make a step late. The rest waits for the next pump.
  while (static_cast<std::int32_t>(tick() - deadline) < 0 && SDL_PollEvent(&e)) {
    handle(e, handlers);
  }
}

void X11Platform::pump(InputHandlers& handlers) {
  presenter_.present(false);
  SDL_Event e;
  if (SDL_WaitEvent(&e)) handle(e, handlers);
  while (SDL_PollEvent(&e)) handle(e, handlers);
}

void X11Platform::handle(const SDL_Event& e, InputHandlers& handlers) {
  switch (e.type) {
    case SDL_QUIT: handlers.on_close_request(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        handlers.on_close_request();
      } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
        // put_back moves the window only when it is off its place, so the move event it causes
        // starts no further move.
        window_.put_back();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        presenter_.present(true);
      }
      break;
    case SDL_MOUSEMOTION: pointer_.update_shape(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONUP: {
      const int scale = window_.scale();
      // Plain division would turn -1 at scale 2 into 0, taking a release left of the window for
      // one on its first column.
      if (!window_face::over_surface(floor_div(e.button.x, scale), floor_div(e.button.y, scale))) {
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
