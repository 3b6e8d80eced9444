#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "point_xy.h"
#include "surface.h"

// The calls into the page's script (page/bridge.js). The page's handlers only
// queue input; the game takes it from here, inside its own waits, so nothing
// calls into the game while it sleeps.
namespace page_bridge {

// The page numbers them alike (InputKind in page/input.js).
enum class InputKind : int { none = 0, release = 1, close = 2 };

struct Input {
  InputKind kind = InputKind::none;
  int button = 0;  // the browser's numbering: 0 left, 1 middle, 2 right
  PointXY at{};    // device pixels from the client area's corner
};

// The oldest queued input, if it arrived before `deadline` on the game's tick
// (any queued input without a deadline). The page stamps each input with the
// moment the browser received it, so one that came in before the deadline
// counts as before it even when the page's handler ran later.
Input take_input(std::optional<std::uint32_t> deadline);
// Sleeps up to `ms` milliseconds in the browser's event loop; returns early
// when input arrives.
void sleep(double ms);

bool can_draw();

// What the page needs to lay the window out, all in game pixels: the client
// area, the drawable surface inside it, and the frame and caption the page
// draws round it.
struct WindowLayout {
  int client_width = 0, client_height = 0;
  int surface_left = 0, surface_top = 0, surface_width = 0, surface_height = 0;
  int frame = 0, caption = 0;
  // How far a throw takes the cursor (game pixels).
  int throw_reach = 0;
};
// Lays the window out and shows it; returns the client area's corner in
// device pixels of the viewport.
PointXY show_window(const WindowLayout& layout);
// Device pixels per game pixel: a whole number.
int scale();
// Puts `box` (client pixels, edges included) of `rgba`, the whole client
// area, on the screen.
void present(std::span<const std::uint8_t> rgba, const PixelBox& box);

// The page's cursor, in device pixels from the client area's corner, where
// the moves that arrived before `as_of` (a tick; none: all of them) left it.
PointXY cursor_in_client(std::optional<std::uint32_t> as_of);
void move_cursor_in_client(PointXY at);
// While a round is in play the page locks the pointer and keeps the cursor.
void set_in_round(bool in_round);

void play_sound(const std::string& url);
// The URL of the folder the page was served from, without a trailing slash.
std::string directory();

// Shows that the game has ended and offers to start it again; never returns.
[[noreturn]] void ended();
void start_failed(const std::string& message);

}  // namespace page_bridge
