#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "point_xy.h"

// The calls into the page's script (page/page.js). The page's handlers only
// queue input; the game takes it from here, inside its own waits, so nothing
// calls into the game while it sleeps.
namespace page_bridge {

enum class InputKind : int { none = 0, release = 1, close = 2 };

struct Input {
  InputKind kind = InputKind::none;
  int button = 0;  // the browser's numbering: 0 left, 1 middle, 2 right
  PointXY at{};    // CSS pixels from the client area's corner
};

Input take_input();
// Sleeps up to `ms` milliseconds in the browser's event loop; returns early
// when input arrives.
void sleep(double ms);

bool can_draw();
// Lays the window out and shows it; returns the client area's corner in CSS
// pixels of the viewport.
PointXY show_window();
// CSS pixels per game pixel: a whole number.
int scale();
void present(std::span<const std::uint8_t> rgba);

// The page's cursor, in CSS pixels from the client area's corner.
PointXY cursor_in_client();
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
