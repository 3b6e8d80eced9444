#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "event_arrival.h"
#include "game_window.h"
#include "platform.h"
#include "pointer.h"
#include "presenter.h"

class Surface;
class SoundPlayer;
union SDL_Event;

// The platform on an X11 desktop through SDL2: one fixed window showing the
// surface at a whole-number scale, the X server's pointer, and SDL's audio.
class X11Platform final : public Platform {
 public:
  // Opens the window system and the window; null with a reason on failure.
  static std::unique_ptr<X11Platform> create(const Surface& surface, std::string& error);
  ~X11Platform() override;

  std::uint32_t tick() override;
  void show_window() override;
  WindowMetrics window_metrics() override { return window_.metrics(); }
  void pump_until(std::uint32_t deadline, InputHandlers& handlers) override;
  void pump(InputHandlers& handlers) override;
  PointXY cursor() override { return pointer_.read(); }
  void move_cursor(PointXY screen) override { pointer_.warp(screen); }
  void swing_begins(const std::vector<std::string>& sound_files) override;
  void swing_ends() override;
  void play_sound(const std::string& path) override;
  std::string program_directory() override;
  std::uint64_t clock_seed() override;
  [[noreturn]] void end() override;

 private:
  explicit X11Platform(const Surface& surface);
  void handle(const SDL_Event& event, InputHandlers& handlers);
  // Delivers what has arrived; no deadline for the idle pump.
  void deliver(const std::uint32_t* deadline, InputHandlers& handlers);
  void wait_for_the_server(const std::uint32_t* deadline);
  void note_arrival(const SDL_Event& event);
  // Once the window is placed: puts it back when its parent or place changes.
  void keep_in_place(const SDL_Event& event);
  void during_placement(const SDL_Event& event);

  GameWindow window_;
  Pointer pointer_{window_};
  Presenter presenter_;
  std::unique_ptr<SoundPlayer> sound_;
  EventArrival arrival_;
};
