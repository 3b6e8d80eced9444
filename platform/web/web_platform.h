#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colour.h"
#include "platform.h"

class Surface;

// The platform in a web page: the window drawn on a canvas, a cursor the page
// keeps itself during a round, and WebAudio sounds. The game's blocking
// waits sleep in the browser's event loop (Asyncify); input queued by the
// page is delivered only from inside them.
class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(const Surface& surface);

  std::uint32_t tick() override;
  void show_window() override;
  WindowMetrics window_metrics() override;
  void pump_until(std::uint32_t deadline, InputHandlers& handlers) override;
  void pump(InputHandlers& handlers) override;
  // The pointer is locked, and the cursor the page's, exactly while the game swings.
  void swing_begins(const std::vector<std::string>& sound_files) override;
  void swing_ends() override { set_in_round(false); }
  PointXY cursor() override;
  void move_cursor(PointXY screen) override;
  void play_sound(const std::string& path) override;
  std::string program_directory() override;
  std::uint64_t clock_seed() override;
  [[noreturn]] void end() override;

 private:
  // Delivers the queued input that arrived before `deadline` (all of it
  // without one); whether any was.
  bool deliver_pending(InputHandlers& handlers, std::optional<std::uint32_t> deadline);
  void present();
  void set_rgba(int x, int y, Colour c);
  void set_in_round(bool in_round);

  const Surface& surface_;
  std::vector<Colour> client_;      // the window's client area, as composed
  std::vector<std::uint8_t> rgba_;  // the same for the canvas
  bool presented_ = false;
  // The client area's corner in screen coordinates. The page may move the
  // window when the viewport changes, but screen coordinates count from this
  // corner, so for the game the window never moves.
  PointXY placed_{};
  // The deadline of the last wait, as of which a stroke reads the cursor.
  std::optional<std::uint32_t> read_as_of_;
  bool in_round_ = false;
};
