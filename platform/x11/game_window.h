#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "point_xy.h"
#include "screen_origin.h"
#include "screen_scale.h"
#include "window_manager.h"

struct SDL_Window;
struct XServer;
union SDL_Event;

// The game's one window: fixed size at a whole-number scale, centred on its
// display once shown, and put back wherever anything moves it.
class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Creates the window, hidden, with its caption, icon and fixed frame.
  bool open(std::string& error);
  // Shows it and waits (bounded) until the client area stands centred,
  // passing every event read meanwhile to `during`. Ends the process with a
  // message when no window manager maps the window.
  void show(const std::function<void(const SDL_Event&)>& during);
  // After a move reported by the window system: back to where it was placed.
  void put_back();
  // After the screen changed size: a window that no longer fits on its
  // monitor is placed anew, centred on it, as at start-up.
  void fit_on_screen();

  // Between screen pixels and the game's pixels, whose origin the game took
  // once from metrics(): wherever the window stands now, a point of it has
  // the game coordinates it had where the game took them.
  PointXY to_game(PointXY screen);
  PointXY to_screen(PointXY game);

  // Reported in game pixels, as the screen origin rule expects them.
  WindowMetrics metrics();
  PointXY client_position();
  ScreenScale screen_scale() { return {client_position(), scale_}; }

  SDL_Window* window() const { return window_; }
  // Its handles on Xlib's side, once it is open.
  const XServer& x_server() const { return *x_server_; }
  int scale() const { return scale_; }

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<XServer> x_server_;
  int scale_ = 1;
  PointXY placed_{};                      // where the client area was put; it stays there
  std::optional<PointXY> origin_client_;  // where it stood when the game took its origin
  bool managed_ = false, frame_asked_ = false;
  std::optional<x11::FrameExtents> frame_;  // as the manager announced it before the map

  // Asks for it to be shown, centred, without waiting for it.
  void map();
};
