#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "tick_arithmetic.h"

// Thrown by end(): the test unwinds where the real program would exit.
struct ProcessEnded {};
// Thrown by the idle pump when the script has nothing more to deliver.
struct ScriptFinished {};

// A platform with a virtual clock. Time passes only while the game waits;
// scripted events are delivered from inside the pumps, as a real event loop
// would deliver them, and everything the game asks of the machine is recorded.
class ScriptedPlatform final : public Platform {
 public:
  using Action = std::function<void(InputHandlers&)>;

  // Script.
  void at(std::uint32_t time, Action action);
  void release_at(std::uint32_t time, MouseButton button);
  void close_at(std::uint32_t time);
  // Called at every pump with the handlers, before time moves on.
  std::function<void(InputHandlers&)> on_pump;
  // Called when the game shows the window, as its first frame would be presented.
  std::function<void()> on_show;
  // Where the game finds the cursor; by default the last position set.
  std::function<PointXY()> cursor_source;
  // Called with every position the game moves the cursor to.
  std::function<void(PointXY)> on_move_cursor;
  PointXY cursor_position{};
  WindowMetrics metrics{};
  std::uint32_t now = 1000;
  std::string directory = "/opt/game";  // empty: the program's directory is unknown

  // Record.
  int pumps = 0;
  bool shown = false;
  std::vector<std::uint32_t> cursor_reads;  // tick of every cursor read
  std::vector<PointXY> cursor_moves;
  std::vector<std::string> sounds;
  // Every swing and sound call in order: "begin FILE FILE...", "end", "play FILE".
  std::vector<std::string> sound_calls;
  bool swinging = false;  // between swing_begins() and swing_ends()

  std::uint32_t tick() override { return now; }
  void show_window() override {
    shown = true;
    if (on_show) on_show();
  }
  WindowMetrics window_metrics() override { return metrics; }
  void pump_until(std::uint32_t deadline, InputHandlers& handlers) override;
  void pump(InputHandlers& handlers) override;
  PointXY cursor() override;
  void move_cursor(PointXY screen) override;
  void swing_begins(const std::vector<std::string>& files) override;
  void swing_ends() override {
    swinging = false;
    sound_calls.emplace_back("end");
  }
  void play_sound(const std::string& path) override {
    sounds.push_back(path);
    sound_calls.push_back("play " + path);
  }
  std::string program_directory() override { return directory; }
  std::uint64_t clock_seed() override { return 12345; }
  [[noreturn]] void end() override { throw ProcessEnded{}; }

 private:
  struct Event {
    std::uint32_t time;
    Action action;
  };
  void deliver_due(InputHandlers& handlers);
  static bool not_after(std::uint32_t a, std::uint32_t b) { return ticks_after(a, b) <= 0; }
  static bool before(std::uint32_t a, std::uint32_t b) { return !not_after(b, a); }

  std::vector<Event> events_;  // kept in time order
};
