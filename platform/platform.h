#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "point_xy.h"
#include "screen_origin.h"

class Surface;

// Mouse buttons as the game numbers them.
enum class MouseButton : std::uint8_t { left = 1, right = 2, middle = 4 };

// What the game does with the events the platform delivers.
class InputHandlers {
 public:
  virtual ~InputHandlers() = default;
  // A button released over the play surface.
  virtual void on_release(MouseButton button) = 0;
  virtual void on_close_request() = 0;
};

// How far the game moves the cursor at most, in game pixels: a hit throws it
// by up to this much from where it is, over the play surface. A backend that
// bounds the cursor leaves it this much room round the window.
inline constexpr int cursor_throw_reach = 200;

// Why the window could not be shown, for the user: thrown by show_window() and
// reported by the composition root, as a failure to open the window is.
struct StartFailure {
  std::string message;
};

// Everything the game needs from the machine: time, events, the cursor,
// sound, chance and the end of the process. Only implementations of this
// interface know which window system is underneath.
class Platform {
 public:
  virtual ~Platform() = default;

  // Milliseconds from an arbitrary start, wrapping at 2^32.
  virtual std::uint32_t tick() = 0;

  // Shows the window, centred, and waits until it has its final place.
  // Throws StartFailure when the window system does not show it.
  virtual void show_window() = 0;
  virtual WindowMetrics window_metrics() = 0;

  // Brings the screen up to date with the surface and delivers pending events
  // to `handlers`. A button event counts by when it arrived (the tick at
  // which the window system took it), not by when it is read: every one that
  // arrived before `deadline` is delivered in this pump, even when the pump
  // reads it after the deadline has passed; the first that arrived at it or
  // later, and everything behind it, waits in order for the next pump. Other
  // events are delivered as they are read. Blocks until at least one event
  // was delivered or the tick reaches `deadline`; never blocks when the
  // deadline has passed, and still delivers then what arrived before it.
  // A backend whose window system can fall far behind a flood of input may
  // bound how long it reads on past the deadline, so that the step still
  // comes on time; what it has not read by then waits for the next pump (the
  // Windows backend reads on for 2 ms).
  // A handler may run a whole round, pumping again from inside: a backend
  // takes each event off its queue before it hands it to `handlers`, so the
  // inner pump never delivers it a second time.
  virtual void pump_until(std::uint32_t deadline, InputHandlers& handlers) = 0;
  // The same with no deadline: the idle loop between rounds.
  virtual void pump(InputHandlers& handlers) = 0;

  // The cursor in screen coordinates.
  virtual PointXY cursor() = 0;
  virtual void move_cursor(PointXY screen) = 0;

  // The swing begins: from now until swing_ends() strokes read and move the
  // cursor and play `sound_files` (WAV files). Returns at once; the platform
  // may read the files and ready its audio device away from the game, which
  // plays in silence until that is done, and may keep the cursor itself where
  // it cannot move the real one.
  virtual void swing_begins(const std::vector<std::string>& sound_files) { (void)sound_files; }
  // The swing is over (the tree falls): no stroke comes until the next
  // swing_begins(), so the device can close once the last sound has played
  // out and the pointer is the player's own again.
  virtual void swing_ends() {}
  // Starts playing a prepared WAV file and returns at once, cutting off any
  // sound still playing. Never waits on a file or a device: a file that is
  // missing, unreadable or not ready yet plays nothing.
  virtual void play_sound(const std::string& path) = 0;
  // The directory of the running executable, without a trailing separator;
  // empty when it cannot be found.
  virtual std::string program_directory() = 0;

  // A seed for the game's random numbers (chance.h), from the clock, so that
  // every start differs.
  virtual std::uint64_t clock_seed() = 0;

  // Ends the process at once; nothing after it runs.
  [[noreturn]] virtual void end() = 0;
};

// Joins the program directory and a file name with '/', which Windows takes
// as well as its own backslash; empty, so nothing is read from the working
// directory, when the program directory is unknown.
std::string program_file(Platform& platform, std::string_view file_name);
