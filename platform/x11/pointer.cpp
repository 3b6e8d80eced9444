#include "pointer.h"

#include <SDL.h>

#include <optional>
#include <vector>

#include "game_window.h"
#include "pointer_probe.h"
#include "screen_monitors.h"
#include "window_face.h"

namespace {

// As the server has them now: a mode switched mid-round changes them.
std::vector<ScreenRect> desktop_displays(const GameWindow& window) {
  return x11::monitors(window.x_server());
}

// While another client holds the pointer, asking again this often costs one
// round trip to the server and no wait.
constexpr std::uint32_t grab_retry_ms = 100;

}  // namespace

Pointer::Pointer(GameWindow& window) : window_(window) {}

Pointer::~Pointer() {
  if (crosshair_) SDL_FreeCursor(crosshair_);
  if (arrow_) SDL_FreeCursor(arrow_);
}

void Pointer::start() {
  detect_xwayland();
  kept_.set_desktop(desktop_displays(window_));
  update_shape();
}

void Pointer::detect_xwayland() {
  const x11::XwaylandInput input = x11::xwayland(window_.x_server());
  xwayland_ = input.found;
  relative_device_ = input.relative_pointer;
  xinput_opcode_ = input.xinput_opcode;
  warps_take_ = warps_take_ && !xwayland_;
  if (xwayland_)
    relative_motion_.watch_devices(input.xinput_opcode, input.relative_pointer, input.pointer);
}

PointXY Pointer::real_screen_position() {
  // SDL's global mouse state is a cache that pointer moves injected by other
  // programs do not refresh; the X server's answer is always current. SDL's
  // is all there is while the pointer is on another screen of the server.
  PointXY screen{};
  if (auto p = x11::pointer(window_.x_server())) {
    screen = *p;
  } else {
    SDL_GetGlobalMouseState(&screen.x, &screen.y);
  }
  return screen;
}

PointXY Pointer::read() {
  if (mode_ != Mode::own) return window_.to_game(kept_.position());
  return window_.to_game(real_screen_position());
}

void Pointer::warp(PointXY game) {
  const PointXY screen = window_.to_screen(game);
  if (mode_ != Mode::own) {
    kept_.move_to(screen);
    show_mark();
    return;
  }
  // Outside the swing the kept cursor only remembers where it was put.
  if (!warps_take_) {
    kept_.move_to(screen);
    return;
  }
  SDL_WarpMouseGlobal(screen.x, screen.y);
  // A warp that another client's grab cuts short fails without a word; the
  // server clamps one past the desktop's edge, which is no failure.
  kept_.set_desktop(desktop_displays(window_));
  kept_.move_to(screen);
  if (real_screen_position() != kept_.position()) {
    warps_take_ = false;
    if (!swinging_) return;
    // The kept cursor stands where the warp was meant to go.
    mode_ = Mode::kept_waiting;
    show_mark();
  }
}

void Pointer::update_shape(int window_x, int window_y) {
  const int scale = window_.scale();
  const bool over =
      window_face::over_surface(floor_div(window_x, scale), floor_div(window_y, scale));
  // Made when first needed, after the first frame: they cost round trips.
  if (!crosshair_) crosshair_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
  if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  SDL_Cursor* wanted = over ? crosshair_ : arrow_;
  if (SDL_GetCursor() != wanted) SDL_SetCursor(wanted);
}

void Pointer::update_shape() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  update_shape(x, y);
}

void Pointer::motion(const SDL_MouseMotionEvent& motion) {
  if (mode_ == Mode::kept_positions) {
    // Such a pointer cannot be thrown, only the crosshair: the throw stands
    // while the hand holds still, and the hand's next move brings the
    // crosshair back to the pointer. Moved by the changes of position
    // instead, a third of the throws would need the hand off the window to
    // be brought back, where the game hears nothing of the pointer.
    if (!mark_scale_) mark_scale_ = window_.screen_scale();
    kept_.move_to({mark_scale_->client.x + motion.x, mark_scale_->client.y + motion.y});
    show_mark();
    return;
  }
  if (mode_ != Mode::kept_relative) {
    update_shape(motion.x, motion.y);
    return;
  }
  if (relative_motion_.following()) return;  // the server's own motion moves it
  kept_.move_by(motion.xrel, motion.yrel);
  show_mark();
}

bool Pointer::relative_motion(const SDL_Event& event) {
  const auto moved = relative_motion_.moved_by(event);
  if (!moved) return false;
  if (mode_ == Mode::kept_relative) {
    kept_.move_by(moved->x, moved->y);
    show_mark();
  }
  return true;
}

bool Pointer::release_over_surface(int window_x, int window_y) {
  if (mode_ != Mode::own) return kept_.over_surface(window_.screen_scale());
  const int scale = window_.scale();
  return window_face::over_surface(floor_div(window_x, scale), floor_div(window_y, scale));
}

void Pointer::swing(bool swinging, std::uint32_t now) {
  // Xwayland makes its pointer devices only once the compositor's seat has
  // a pointer, which can come after the game started: look again whenever
  // a swing begins.
  if (swinging && !swinging_ && !xwayland_) detect_xwayland();
  swinging_ = swinging;
  retry_grab(now);
}

void Pointer::retry_grab(std::uint32_t now) {
  if (warps_take_ || !swinging_) {
    own_pointer();
    return;
  }
  if (mode_ == Mode::kept_relative) return;
  if (relative_motion_.by_positions()) {
    if (mode_ == Mode::own) keep_cursor();
    follow_positions();
    return;
  }
  // Relative motion came again: a mouse took over.
  if (mode_ == Mode::kept_positions) stop_following_positions();
  // From before the pointer is read, so no motion falls between.
  if (relative_device_ != 0)
    relative_motion_.follow(window_.x_server(), relative_device_, xinput_opcode_);
  if (mode_ == Mode::own) keep_cursor();
  try_relative_mode(now);
}

void Pointer::keep_cursor() {
  // A round starts where the player's pointer is.
  kept_.set_desktop(desktop_displays(window_));
  kept_.move_to(real_screen_position());
  mode_ = Mode::kept_waiting;
}

void Pointer::try_relative_mode(std::uint32_t now) {
  show_mark();
  // SDL retries a refused grab for seconds; while another client holds the
  // pointer the kept cursor waits where it is and the game asks again later.
  if (static_cast<std::int32_t>(now - next_grab_try_) < 0) {
    relative_motion_.stop();
    return;
  }
  if (x11::pointer_held_elsewhere(window_.x_server())) {
    relative_motion_.stop();
    next_grab_try_ = now + grab_retry_ms;
    return;
  }
  // Warping relative mode reads the server's own pointer motion, which the
  // desktop has already accelerated; SDL's other mode takes the raw,
  // unaccelerated deltas. On Xwayland the kept cursor follows the relative
  // pointer device's accelerated motion instead, and SDL's mode only hides
  // the pointer and holds it in the window.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
  if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) {
    mode_ = Mode::kept_relative;
  } else {
    relative_motion_.stop();
    next_grab_try_ = now + grab_retry_ms;
  }
}

void Pointer::follow_positions() {
  if (mode_ == Mode::kept_positions) return;
  SDL_ShowCursor(SDL_DISABLE);
  mode_ = Mode::kept_positions;
  show_mark();
}

void Pointer::stop_following_positions() {
  SDL_ShowCursor(SDL_ENABLE);
  mode_ = Mode::kept_waiting;
}

void Pointer::own_pointer() {
  if (mode_ == Mode::kept_relative) leave_relative_mode();
  if (mode_ == Mode::kept_positions) {
    stop_following_positions();
    update_shape();
  }
  mode_ = Mode::own;
  mark_scale_.reset();
  overlay_.hide();
}

void Pointer::leave_relative_mode() {
  // SDL puts the pointer where its own copy is when relative mode ends; on
  // Xwayland that warp, made while the pointer is still hidden and locked,
  // becomes the compositor's hint of where to show it again.
  const PointXY client = window_.client_position();
  SDL_WarpMouseInWindow(window_.window(), kept_.position().x - client.x,
                        kept_.position().y - client.y);
  SDL_SetRelativeMouseMode(SDL_FALSE);
  relative_motion_.stop();
  // SDL warps only a window with the keyboard focus; plain X takes it anyway.
  if (!xwayland_) SDL_WarpMouseGlobal(kept_.position().x, kept_.position().y);
  update_shape();
}

void Pointer::give_back() {
  if (mode_ == Mode::kept_relative) leave_relative_mode();
  if (mode_ == Mode::kept_positions) stop_following_positions();
  mode_ = Mode::own;
}

void Pointer::show_mark() {
  // Asked once per round: the window stays where it was placed, and a flood
  // of motion must not cost a round trip to the server each.
  if (!mark_scale_) mark_scale_ = window_.screen_scale();
  overlay_.show(cursor_mark(kept_.position(), *mark_scale_), mark_scale_->factor);
}
