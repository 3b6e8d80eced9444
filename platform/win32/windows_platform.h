#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "clock.h"
#include "event_arrival.h"
#include "platform.h"
#include "present.h"

class Surface;

// The platform on Win32: one fixed window painted from the surface, the
// system cursor, PlaySound and the performance counter.
class WindowsPlatform final : public Platform {
 public:
  // Registers the window class and creates the (hidden) window; null with a
  // reason on failure.
  static std::unique_ptr<WindowsPlatform> create(const Surface& surface, std::string& error);
  ~WindowsPlatform() override;

  std::uint32_t tick() override { return clock_.tick(); }
  void show_window() override;
  WindowMetrics window_metrics() override;
  void pump_until(std::uint32_t deadline, InputHandlers& handlers) override;
  void pump(InputHandlers& handlers) override;
  PointXY cursor() override;
  void move_cursor(PointXY game) override;
  void swing_begins(const std::vector<std::string>& sound_files) override;
  void play_sound(const std::string& path) override;
  std::string program_directory() override;
  std::uint64_t clock_seed() override;
  [[noreturn]] void end() override;

  int scale() const { return scale_; }

 private:
  explicit WindowsPlatform(const Surface& surface);
  bool open_window(std::string& error);

  // What the window procedure saw that the game must hear about.
  enum class Event : std::uint8_t { release_left, release_middle, release_right, close };
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  void released(MouseButton button, LPARAM at);
  void put_back();
  bool cursor_over_surface();

  // Dispatches the messages already queued that arrived before `deadline`
  // (all of them with no deadline), reading on past the deadline for a
  // couple of milliseconds at most; true if a game event came.
  bool drain(const std::uint32_t* deadline, InputHandlers& handlers);
  bool deliver(InputHandlers& handlers);

  const Surface& surface_;
  Clock clock_;
  Presenter presenter_;
  HWND window_ = nullptr;
  HCURSOR crosshair_ = nullptr;
  HCURSOR arrow_ = nullptr;
  int scale_ = 1;
  int dpi_ = 96;
  bool placed_yet_ = false;
  PointXY placed_{};  // where the client area was put; it stays there
  bool warps_fail_ = false;
  bool audio_loaded_ = false;  // the audio driver is loaded, or being loaded
  std::deque<Event> events_;
  EventArrival arrival_;     // message times on our tick
  std::optional<MSG> held_;  // read, but it arrived at the deadline or later
};
