#include "web_platform.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cmath>

#include "page_bridge.h"
#include "screen_scale.h"
#include "surface.h"
#include "tick_arithmetic.h"
#include "window_face.h"

namespace {

constexpr double idle_sleep_ms = 1000.0;

// The frame and caption bar the page draws round the client area, in game
// pixels, as a desktop of the game's own era would.
constexpr int page_frame = 1;
constexpr int page_caption = 18;

MouseButton game_button(int browser_button) {
  switch (browser_button) {
    case 1: return MouseButton::middle;
    case 2: return MouseButton::right;
    default: return MouseButton::left;
  }
}

}  // namespace

WebPlatform::WebPlatform(const Surface& surface)
    : surface_(surface),
      client_(static_cast<std::size_t>(window_face::width) * window_face::height),
      rgba_(client_.size() * 4) {}

std::uint32_t WebPlatform::tick() {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

void WebPlatform::show_window() {
  // Screen coordinates start out as the page's device pixels at the corner.
  page_bridge::WindowLayout layout;
  layout.client_width = window_face::width;
  layout.client_height = window_face::height;
  layout.surface_left = window_face::surface_left;
  layout.surface_top = window_face::surface_top;
  layout.surface_width = Surface::width;
  layout.surface_height = Surface::height;
  layout.frame = page_frame;
  layout.caption = page_caption;
  layout.throw_reach = cursor_throw_reach;
  placed_ = page_bridge::show_window(layout);
  present();
}

WindowMetrics WebPlatform::window_metrics() {
  // A window without a frame of its own: the page's caption is not part of
  // what the game measures, so the origin is the corner plus the surface's
  // place and edge.
  WindowMetrics m;
  m.window_x = placed_.x;
  m.window_y = placed_.y;
  m.window_width = m.client_width = window_face::width;
  m.window_height = m.client_height = window_face::height;
  return m;
}

bool WebPlatform::deliver_pending(InputHandlers& handlers, std::optional<std::uint32_t> deadline) {
  bool delivered = false;
  for (;;) {
    const page_bridge::Input input = page_bridge::take_input(deadline);
    if (input.kind == page_bridge::InputKind::none) return delivered;
    delivered = true;
    if (input.kind == page_bridge::InputKind::close) {
      handlers.on_close_request();
      continue;
    }
    const int s = page_bridge::scale();
    if (window_face::over_surface(floor_div(input.at.x, s), floor_div(input.at.y, s))) {
      handlers.on_release(game_button(input.button));
    }
  }
}

void WebPlatform::pump_until(std::uint32_t deadline, InputHandlers& handlers) {
  present();
  for (;;) {
    // Input that came in before the deadline belongs to this wait, even when
    // the page's handler ran after it; checked once more after waking.
    if (deliver_pending(handlers, deadline)) return;
    const double now = emscripten_get_now();
    const std::int32_t left_ticks = ticks_after(deadline, tick());
    if (left_ticks <= 0) {
      read_as_of_ = deadline;
      return;
    }
    // The whole rest is slept in the browser's event loop, so input is
    // handled as it comes; the page's timer lands on time (see page/input.js).
    page_bridge::sleep(std::floor(now) + left_ticks - now);
  }
}

void WebPlatform::pump(InputHandlers& handlers) {
  read_as_of_.reset();
  present();
  while (!deliver_pending(handlers, std::nullopt)) page_bridge::sleep(idle_sleep_ms);
}

// The release that starts a round is being handled now, so the page may still
// ask for the pointer lock on the player's behalf.
void WebPlatform::swing_begins(const std::vector<std::string>&) { set_in_round(true); }

void WebPlatform::set_in_round(bool in_round) {
  if (in_round == in_round_) return;
  in_round_ = in_round;
  page_bridge::set_in_round(in_round);
}

void WebPlatform::set_rgba(int x, int y, Colour c) {
  const std::size_t i =
      4 * (static_cast<std::size_t>(y) * window_face::width + static_cast<std::size_t>(x));
  rgba_[i] = static_cast<std::uint8_t>(red_of(c));
  rgba_[i + 1] = static_cast<std::uint8_t>(green_of(c));
  rgba_[i + 2] = static_cast<std::uint8_t>(blue_of(c));
  rgba_[i + 3] = 255;
}

// The whole window once; after that only what the game drew since, as the
// Linux backend does: a step changes a small part of the surface.
void WebPlatform::present() {
  const Surface::Changes changed = surface_.take_changes();
  if (!presented_) {
    presented_ = true;
    window_face::compose(surface_, client_);
    for (int y = 0; y < window_face::height; ++y) {
      for (int x = 0; x < window_face::width; ++x) {
        set_rgba(x, y,
                 client_[static_cast<std::size_t>(y) * window_face::width +
                         static_cast<std::size_t>(x)]);
      }
    }
    page_bridge::present(rgba_, {0, 0, window_face::width - 1, window_face::height - 1});
    return;
  }
  if (changed.box.empty()) return;
  for (int y = changed.box.top; y <= changed.box.bottom; ++y) {
    const RowSpan& row = changed.rows[static_cast<std::size_t>(y)];
    for (int x = row.left; x <= row.right; ++x) {
      set_rgba(x + window_face::surface_left, y + window_face::surface_top, surface_.pixel(x, y));
    }
  }
  page_bridge::present(rgba_, {changed.box.left + window_face::surface_left,
                               changed.box.top + window_face::surface_top,
                               changed.box.right + window_face::surface_left,
                               changed.box.bottom + window_face::surface_top});
}

// The page's device pixels count from the placed corner as screen pixels
// would; each game pixel is scale x scale of them. A stroke reads the cursor
// as the moves that came before its wait's deadline left it, as a desktop's
// pointer is wherever the mouse had taken it by then.
PointXY WebPlatform::cursor() {
  const PointXY at = page_bridge::cursor_in_client(read_as_of_);
  const ScreenScale scale{placed_, page_bridge::scale()};
  return scale.to_game({placed_.x + at.x, placed_.y + at.y});
}

void WebPlatform::move_cursor(PointXY screen) {
  const ScreenScale scale{placed_, page_bridge::scale()};
  const PointXY device = scale.to_screen(screen);
  page_bridge::move_cursor_in_client({device.x - placed_.x, device.y - placed_.y});
}

void WebPlatform::play_sound(const std::string& path) { page_bridge::play_sound(path); }

std::string WebPlatform::program_directory() { return page_bridge::directory(); }

std::uint64_t WebPlatform::clock_seed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// A page cannot end its own tab: the game stops for good and the page offers
// to start it again.
void WebPlatform::end() { page_bridge::ended(); }
