#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "font.h"
#include "game.h"
#include "screen_origin.h"
#include "scripted_platform.h"
#include "surface.h"

// The glyphs the game prints.
const Font& test_font();

// The window the tests' game stands in: client area at (100, 50) with 1-pixel
// sides and bottom and a 20-pixel caption...
inline constexpr WindowMetrics test_window{99, 30, 278, 253, 276, 232, 1, 1};
// ...which puts the surface's first pixel here on the screen.
inline constexpr PointXY test_origin{110, 60};

// A game on a scripted platform, loaded and on its title screen. The window
// stands with its client area at (100, 50) under a plain 1-pixel frame.
struct LoadedGame {
  ScriptedPlatform platform;
  Surface surface;
  Game game{platform, surface};

  LoadedGame();
  // Places the cursor at surface coordinates for every stroke in turn; the
  // last point holds for all later strokes.
  void aim_at(const std::vector<PointXY>& points);
  // Starts a round with a left release and lets it run to the result screen.
  void play_round();
  // Starts a round and lets it run until a close request at `time` ends it.
  void play_until_closed(std::uint32_t time);
};

struct GameFixture : ::testing::Test, LoadedGame {};

// Pixels of `a` and `b` that differ inside a rectangle, described for a
// failure message; empty when they agree.
std::string differences(const Surface& a, const Surface& b, int left, int top, int right,
                        int bottom);

// Columns and rows of ink (pixels not black) inside a rectangle.
struct InkBox {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
InkBox ink_box(const Surface& s, int left = 0, int top = 0, int right = Surface::width - 1,
               int bottom = Surface::height - 1);
