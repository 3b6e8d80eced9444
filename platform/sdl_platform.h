#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chance.h"
#include "colour.h"
#include "platform.h"

class Surface;
class SoundPlayer;
struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

// The platform on SDL2 under X11: one fixed window showing the surface at a
// whole-number scale, the X server's pointer, and SDL's audio.
class SdlPlatform final : public Platform {
 public:
  // Opens the window system; null with a reason when there is no display.
  static std::unique_ptr<SdlPlatform> create(const Surface& surface, std::string& error);
  ~SdlPlatform() override;

  std::uint32_t tick() override;
  void show_window() override;
  WindowMetrics window_metrics() override;
  void pump_until(std::uint32_t deadline, InputHandlers& handlers) override;
  void pump(InputHandlers& handlers) override;
  PointXY cursor() override;
  void move_cursor(PointXY screen) override;
  void play_sound(const std::string& path) override;
  std::string program_directory() override;
  void seed_chance() override;
  float chance() override { return chance_.next(); }
  [[noreturn]] void end() override;

  int scale() const { return scale_; }

 private:
  explicit SdlPlatform(const Surface& surface);
  bool open_window(std::string& error);
  void handle(const SDL_Event& event, InputHandlers& handlers);
  void present(bool force);
  void update_pointer_shape(int window_x, int window_y);
  void open_sound();
  PointXY client_position();

  const Surface& surface_;
  SDL_Window* window_ = nullptr;
  SDL_Cursor* crosshair_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  int scale_ = 1;
  PointXY placed_{};  // where the client area was put; it stays there
  std::uint64_t presented_version_ = ~std::uint64_t{0};
  std::vector<Colour> client_image_;
  std::unique_ptr<SoundPlayer> sound_;
  Chance chance_;
};
