/*
 * Pins down how the window's whole-number scale is chosen from the dpi and the display size, and
 * how points convert between screen and game pixels about a fixed origin.
 */
#include "screen_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ScreenScale, ChoosesTheDesktopsWholeNumberScaleThatFitsTheDisplay) {
  const struct {
    double dpi;
    int display_w, display_h;
    int want;
  } cases[] = {
      {96, 1920, 1080, 1},  {72, 1920, 1080, 1},  {143.9, 1920, 1080, 1},
      {144, 1920, 1080, 1}, {192, 1920, 1080, 2}, {288, 3840, 2160, 3},
      {384, 800, 600, 2},   {192, 500, 400, 1},   {192, 0, 0, 2},
  };
  // The scale is dpi / 96 with the fraction dropped, at least 1, and capped by what fits. At 384
  // dpi that is 4, but 800 / 276 and 600 / 232 both allow just 2. A display size of 0 x 0 means
  // unknown and sets no such cap.
  for (const auto& c : cases) {
    EXPECT_EQ(choose_scale(c.dpi, 276, 232, c.display_w, c.display_h), c.want)
        << c.dpi << " dpi on " << c.display_w << " x " << c.display_h;
  }
}

TEST(ScreenScale, AnyDpiBeyondTheLargestScaleGivesThatScaleAndGarbageGivesOne) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    double dpi;
    int display_w, display_h;
    int want;
  } cases[] = {
      // As large as fits the display, however large the resource.
      {1000, 1920, 1080, 4},
      {1e12, 1920, 1080, 4},
      {12345678901234567890.0, 1920, 1080, 4},
      {inf, 1920, 1080, 4},
      {std::numeric_limits<double>::max(), 3840, 2160, 9},
      // With no display size known, a window of at most 32767 pixels a side.
      {1e12, 0, 0, 118},
      {inf, 0, 0, 118},
      // Nothing a scale can be read from.
      {std::numeric_limits<double>::quiet_NaN(), 1920, 1080, 1},
      {-inf, 1920, 1080, 1},
      {-192, 1920, 1080, 1},
      {0, 1920, 1080, 1},
  };
  // The tighter side decides: 1080 / 232 gives 4 although 1920 / 276 would allow 6, and 32767 /
  // 276 gives 118.
  for (const auto& c : cases) {
    EXPECT_EQ(choose_scale(c.dpi, 276, 232, c.display_w, c.display_h), c.want)
        << c.dpi << " dpi on " << c.display_w << " x " << c.display_h;
  }
}

TEST(ScreenScale, MapsScreenPixelsToGamePixelsAndBack) {
  const ScreenScale scale{{100, 50}, 2};
  const struct {
    PointXY screen, game;
  } cases[] = {
      {{100, 50}, {100, 50}}, {{101, 51}, {100, 50}}, {{102, 50}, {101, 50}},
      {{99, 49}, {99, 49}},   {{98, 48}, {99, 49}},   {{97, 47}, {98, 48}},
  };
  // Offsets from the origin are divided rounding down, not towards zero. Screen x 99 is offset -1,
  // which becomes -1 and so game x 99; truncation would fold it onto 100.
  for (const auto& c : cases) {
    EXPECT_EQ(scale.to_game(c.screen), c.game) << c.screen.x << ", " << c.screen.y;
    EXPECT_EQ(scale.to_game(scale.to_screen(c.game)), c.game);
  }
  const ScreenScale one{{100, 50}, 1};
  EXPECT_EQ(one.to_screen({-7, 300}), (PointXY{-7, 300}));
  EXPECT_EQ(one.to_game({-7, 300}), (PointXY{-7, 300}));
}

}  // namespace
