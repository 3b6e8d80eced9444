#include "sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "icon.h"
#include "sound_player.h"
#include "surface.h"
#include "window_face.h"
#include "x11_display.h"

namespace {

constexpr const char* caption = "ころぽランド 『ざくろの丸太割』";

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Waits for the window manager's say on the window, at most `limit_ms`.
template <typename Done>
void pump_briefly(int limit_ms, Done&& done) {
  const std::int64_t until = monotonic_ns() + std::int64_t{limit_ms} * 1'000'000;
  SDL_Event e;
  while (!done() && monotonic_ns() < until) {
    if (SDL_WaitEventTimeout(&e, 2) && e.type == SDL_QUIT) break;
  }
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::create(const Surface& surface, std::string& error) {
  // Without this SDL swaps the window for an OpenGL one at the first frame,
  // which costs start-up time and tens of megabytes.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The pointer and the window's place come from the X server; without one
  // SDL would fall back to a driver that shows nothing.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: no display could be opened (") + SDL_GetError() +
            "); run it inside a graphical session, with DISPLAY set";
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform(surface));
  if (!platform->open_window(error)) return nullptr;
  return platform;
}

SdlPlatform::SdlPlatform(const Surface& surface)
    : surface_(surface),
      client_image_(static_cast<std::size_t>(window_face::width) * window_face::height) {}

SdlPlatform::~SdlPlatform() {
  sound_.reset();
  if (crosshair_) SDL_FreeCursor(crosshair_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlPlatform::open_window(std::string& error) {
  window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             window_face::width, window_face::height, SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // A whole-number scale for dense screens, never larger than the display.
  scale_ = x11::desktop_scale(window_);
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0 ||
      SDL_GetDisplayBounds(0, &bounds) == 0) {
    scale_ = std::min({scale_, std::max(1, bounds.w / window_face::width),
                       std::max(1, bounds.h / window_face::height)});
  }
  scale_ = std::max(scale_, 1);
  const int w = window_face::width * scale_, h = window_face::height * scale_;
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowMinimumSize(window_, w, h);
  SDL_SetWindowMaximumSize(window_, w, h);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  x11::request_fixed_dialog_frame(window_);

  if (SDL_Surface* icon = make_window_icon()) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  crosshair_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return true;
}

std::uint32_t SdlPlatform::tick() {
  return static_cast<std::uint32_t>(monotonic_ns() / 1'000'000);
}

void SdlPlatform::show_window() {
  SDL_ShowWindow(window_);
  const int w = window_face::width * scale_, h = window_face::height * scale_;
  if (x11::window_manager_running(window_)) {
    // The manager centres the frame and reports the client's place a few
    // milliseconds later; then the client area itself is centred.
    int top = 0;
    pump_briefly(500, [&] {
      return SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) == 0 && top > 0;
    });
  } else {
    // Without a manager the place is final at once; wait only for the map.
    pump_briefly(100, [&] { return x11::viewable(window_); });
  }
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds);
  placed_ = {bounds.x + (bounds.w - w) / 2, bounds.y + (bounds.h - h) / 2};
  SDL_SetWindowPosition(window_, placed_.x, placed_.y);
  pump_briefly(300, [&] { return client_position() == placed_; });
  present(true);
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  update_pointer_shape(x, y);
}

PointXY SdlPlatform::client_position() {
  if (auto p = x11::client_origin(window_)) return *p;
  PointXY p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  return p;
}

WindowMetrics SdlPlatform::window_metrics() {
  // Reported in the game's pixels: the client's corner stays where it is on
  // the screen and everything inside it counts scaled-down pixels. The bottom
  // edge is reported as thick as a side, which the origin rule assumes.
  const PointXY client = client_position();
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  WindowMetrics m;
  m.window_x = client.x - left;
  m.window_y = client.y - top;
  m.client_width = window_face::width;
  m.client_height = window_face::height;
  m.window_width = m.client_width + 2 * left;
  m.window_height = m.client_height + top + left;
  return m;
}

void SdlPlatform::pump_until(std::uint32_t deadline, InputHandlers& handlers) {
  present(false);
  SDL_Event e;
  for (;;) {
    const std::int64_t now = monotonic_ns();
    const std::int64_t now_ms = now / 1'000'000;
    const auto remaining_ms = static_cast<std::int32_t>(deadline - static_cast<std::uint32_t>(now_ms));
    if (remaining_ms <= 0) break;
    const std::int64_t deadline_ns = (now_ms + remaining_ms) * 1'000'000;
    const std::int64_t left_ns = deadline_ns - now;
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

void SdlPlatform::pump(InputHandlers& handlers) {
  present(false);
  open_sound();
  SDL_Event e;
  if (SDL_WaitEvent(&e)) handle(e, handlers);
  while (SDL_PollEvent(&e)) handle(e, handlers);
}

void SdlPlatform::handle(const SDL_Event& e, InputHandlers& handlers) {
  switch (e.type) {
    case SDL_QUIT:
      handlers.on_close_request();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        handlers.on_close_request();
      } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
        // The window cannot be moved: put it back, so the origin stays right.
        if (client_position() != placed_) SDL_SetWindowPosition(window_, placed_.x, placed_.y);
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        present(true);
      }
      break;
    case SDL_MOUSEMOTION:
      update_pointer_shape(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP: {
      if (!window_face::over_surface(floor_div(e.button.x, scale_),
                                     floor_div(e.button.y, scale_))) {
        break;
      }
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: handlers.on_release(MouseButton::left); break;
        case SDL_BUTTON_MIDDLE: handlers.on_release(MouseButton::middle); break;
        case SDL_BUTTON_RIGHT: handlers.on_release(MouseButton::right); break;
        default: break;
      }
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::update_pointer_shape(int window_x, int window_y) {
  const bool over =
      window_face::over_surface(floor_div(window_x, scale_), floor_div(window_y, scale_));
  SDL_Cursor* wanted = over ? crosshair_ : arrow_;
  if (SDL_GetCursor() != wanted) SDL_SetCursor(wanted);
}

void SdlPlatform::present(bool force) {
  if (!force && surface_.version() == presented_version_) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return;
  presented_version_ = surface_.version();
  window_face::compose(surface_, client_image_);

  const SDL_PixelFormat* f = target->format;
  const bool packed32 = f->BytesPerPixel == 4;
  const auto native = [&](Colour c) -> Uint32 {
    if (packed32) {
      return (red_of(c) << f->Rshift) | (green_of(c) << f->Gshift) | (blue_of(c) << f->Bshift) |
             f->Amask;
    }
    return SDL_MapRGB(f, static_cast<Uint8>(red_of(c)), static_cast<Uint8>(green_of(c)),
                      static_cast<Uint8>(blue_of(c)));
  };
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  const int bpp = f->BytesPerPixel;
  for (int y = 0; y < window_face::height; ++y) {
    auto* first_row = static_cast<Uint8*>(target->pixels) +
                      static_cast<std::ptrdiff_t>(y) * scale_ * target->pitch;
    for (int x = 0; x < window_face::width; ++x) {
      const Uint32 v = native(client_image_[static_cast<std::size_t>(y * window_face::width + x)]);
      for (int s = 0; s < scale_; ++s) {
        Uint8* p = first_row + static_cast<std::ptrdiff_t>(x * scale_ + s) * bpp;
        if (packed32) {
          *reinterpret_cast<Uint32*>(p) = v;
        } else {
          SDL_memcpy(p, &v, static_cast<std::size_t>(bpp));
        }
      }
    }
    for (int s = 1; s < scale_; ++s) {
      SDL_memcpy(first_row + static_cast<std::ptrdiff_t>(s) * target->pitch, first_row,
                 static_cast<std::size_t>(window_face::width * scale_ * bpp));
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UpdateWindowSurface(window_);
}

// The game counts screen positions in its own pixels: the client's corner is
// the same point in both, and each game pixel inside is scale x scale screen
// pixels.
PointXY SdlPlatform::cursor() {
  PointXY screen{};
  if (auto p = x11::pointer(window_)) {
    screen = *p;
  } else {
    SDL_GetGlobalMouseState(&screen.x, &screen.y);
  }
  if (scale_ == 1) return screen;
  const PointXY c = client_position();
  return {c.x + floor_div(screen.x - c.x, scale_), c.y + floor_div(screen.y - c.y, scale_)};
}

void SdlPlatform::move_cursor(PointXY game) {
  PointXY screen = game;
  if (scale_ != 1) {
    const PointXY c = client_position();
    screen = {c.x + (game.x - c.x) * scale_ + scale_ / 2, c.y + (game.y - c.y) * scale_ + scale_ / 2};
  }
  SDL_WarpMouseGlobal(screen.x, screen.y);
}

// Opening an audio device can take tens of milliseconds, so it waits until
// the title is on the screen; no stroke can come before that.
void SdlPlatform::open_sound() {
  if (!sound_) sound_ = std::make_unique<SoundPlayer>();
}

void SdlPlatform::play_sound(const std::string& path) {
  open_sound();
  sound_->play(path);
}

std::string SdlPlatform::program_directory() {
  // SDL resolves the running executable through /proc, links followed.
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? "." : dir;
}

void SdlPlatform::seed_chance() {
  chance_.seed(static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

void SdlPlatform::end() {
  // Closing SDL flushes an audio device that writes to a file; nothing of the
  // game runs any more.
  SDL_Quit();
  std::_Exit(0);
}
