#include "game_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "clock.h"
#include "desktop_dpi.h"
#include "platform.h"
#include "screen_monitors.h"
#include "server_window.h"
#include "window_caption.h"
#include "window_face.h"
#include "window_icon.h"
#include "window_names.h"
#include "x_server.h"

namespace {

// A window manager maps a new window within milliseconds; one that has not
// after this long is stopped or hung.
constexpr int map_limit_ms = 10'000;

using EventSink = std::function<void(const SDL_Event&)>;

// Waits for the window manager's say on the window, at most `limit_ms`,
// looking again at least every `interval_ms`. Every event read meanwhile goes
// to `during`. False when the time ran out.
template <typename Done>
bool pump_briefly(int limit_ms, int interval_ms, const EventSink& during, Done&& done) {
  const std::int64_t until = monotonic_ms() + limit_ms;
  SDL_Event e;
  while (!done()) {
    const std::int64_t left = until - monotonic_ms();
    if (left <= 0) return false;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(left, interval_ms)))) {
      during(e);
    }
  }
  return true;
}

}  // namespace

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

bool GameWindow::open(std::string& error) {
  window_ = SDL_CreateWindow(window_caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             window_face::width, window_face::height, SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Always there with SDL's x11 driver, the only one the game runs on.
  const std::optional<XServer> x = XServer::of(window_);
  if (!x) {
    error = std::string("cannot open a window: it has no X11 handles (") + SDL_GetError() + ")";
    return false;
  }
  x_server_ = std::make_unique<XServer>(*x);
  // Asked first: the manager answers while the rest is set up.
  x11::request_fixed_dialog_frame(*x_server_);
  frame_asked_ = x11::request_frame_extents(*x_server_);
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0 &&
      SDL_GetDisplayBounds(0, &bounds) != 0) {
    bounds = {};
  }
  scale_ = choose_scale(x11::desktop_dpi(*x_server_), window_face::width, window_face::height,
                        bounds.w, bounds.h);
  // The window was made centred, at scale 1 and fixed in size; each change
  // costs round trips to the server.
  if (scale_ != 1) {
    const int w = window_face::width * scale_, h = window_face::height * scale_;
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowMinimumSize(window_, w, h);
    SDL_SetWindowMaximumSize(window_, w, h);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }

  set_window_icon(*x_server_);
  name_window(*x_server_, window_caption);
  return true;
}

void GameWindow::map() {
  const int w = window_face::width * scale_, h = window_face::height * scale_;
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds);
  placed_ = {bounds.x + (bounds.w - w) / 2, bounds.y + (bounds.h - h) / 2};
  managed_ = x11::window_manager_running(*x_server_);
  // Placed before it is mapped, the window shows where it stays.
  if (managed_ && frame_asked_) frame_ = x11::place_before_map(*x_server_, placed_);
  // SDL's own show waits for the map with no limit, and a stopped or hung
  // window manager never maps the window: map it here, wait a bounded time
  // in show(), and let SDL only take note of it afterwards.
  x11::map_raised(*x_server_);
}

void GameWindow::show(const EventSink& during) {
  // Mapped only now, with the title drawn: the manager frames the window
  // faster while the game is idle, waiting for it.
  map();
  x11::watch_screen_size(*x_server_);
  // A map request a manager missed (seen with one that had only just
  // started) is made again every second; a mapped window ignores it.
  std::int64_t ask_again = monotonic_ms() + 1000;
  const auto shown = [&] {
    if (x11::viewable(*x_server_)) return true;
    if (monotonic_ms() >= ask_again) {
      x11::map_raised(*x_server_);
      ask_again += 1000;
    }
    return false;
  };
  // A manager maps a window within a few milliseconds: look often first.
  if (!x11::wait_viewable(*x_server_, 50) && !pump_briefly(map_limit_ms, 10, during, shown)) {
    throw StartFailure{"the window manager did not show the window within " +
                       std::to_string(map_limit_ms / 1000) + " seconds; it may be stopped or hung"};
  }
  SDL_ShowWindow(window_);
  // Framed where it stays: nothing more to wait for before the first frame.
  if (frame_ && client_position() == placed_) return;
  if (managed_) {
    // The manager centres the frame and reports the client's place a few
    // milliseconds later; then the client area itself is centred.
    int top = 0;
    pump_briefly(500, 2, during, [&] {
      return SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) == 0 && top > 0;
    });
  } else {
    // Without a manager the place is final at once; wait only for the map.
    pump_briefly(100, 2, during, shown);
  }
  if (client_position() != placed_) SDL_SetWindowPosition(window_, placed_.x, placed_.y);
  pump_briefly(300, 2, during, [&] { return client_position() == placed_; });
}

void GameWindow::put_back() {
  // The window cannot be moved: the origin the game computed stays right.
  if (client_position() != placed_) SDL_SetWindowPosition(window_, placed_.x, placed_.y);
}

void GameWindow::fit_on_screen() {
  const std::vector<ScreenRect> monitors = x11::monitors(*x_server_);
  const int w = window_face::width * scale_, h = window_face::height * scale_;
  // The monitor the window's middle is on, or the nearest one.
  const PointXY middle = clamp_to_desktop({placed_.x + w / 2, placed_.y + h / 2}, monitors);
  const auto on = std::find_if(monitors.begin(), monitors.end(),
                               [&](const ScreenRect& m) { return m.contains(middle); });
  if (on == monitors.end()) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  if (placed_.x - left >= on->x && placed_.y - top >= on->y &&
      placed_.x + w + right <= on->x + on->w && placed_.y + h + bottom <= on->y + on->h) {
    return;
  }
  placed_ = {on->x + (on->w - w) / 2, on->y + (on->h - h) / 2};
  put_back();
}

PointXY GameWindow::to_game(PointXY screen) {
  const PointXY client = client_position();
  const PointXY origin = origin_client_.value_or(client);
  return {origin.x + floor_div(screen.x - client.x, scale_),
          origin.y + floor_div(screen.y - client.y, scale_)};
}

PointXY GameWindow::to_screen(PointXY game) {
  const PointXY client = client_position();
  const PointXY origin = origin_client_.value_or(client);
  // The middle of the game pixel, so reading it back gives the same pixel.
  return {client.x + (game.x - origin.x) * scale_ + scale_ / 2,
          client.y + (game.y - origin.y) * scale_ + scale_ / 2};
}

PointXY GameWindow::client_position() { return x11::client_origin(*x_server_); }

WindowMetrics GameWindow::metrics() {
  // The client's corner stays where it is on the screen and everything inside
  // it counts game pixels. The bottom edge is reported as thick as a side,
  // which the origin rule assumes.
  const PointXY client = client_position();
  // The game takes its origin from here; later moves are made good in
  // to_game() and to_screen().
  origin_client_ = client;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  if (top == 0 && frame_) {
    // Shown without waiting for SDL to hear the frame: the manager told it
    // before the map.
    left = frame_->left;
    top = frame_->top;
  }
  WindowMetrics m;
  m.window_x = client.x - left;
  m.window_y = client.y - top;
  m.client_width = window_face::width;
  m.client_height = window_face::height;
  m.window_width = m.client_width + 2 * left;
  m.window_height = m.client_height + top + left;
  return m;
}
