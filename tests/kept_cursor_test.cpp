#include "kept_cursor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"
#include "window_face.h"

namespace {

constexpr PointXY ideal{180, 155};
constexpr PointXY ideal_screen{test_origin.x + ideal.x, test_origin.y + ideal.y};
constexpr ScreenScale test_scale{{100, 50}, 1};
// The first stroke of a round started at time t lands 15 steps later; after
// a hit the next comes 16 steps on, after a miss 32.
constexpr std::uint32_t first_stroke = 15 * 50, after_hit = 16 * 50, after_miss = 32 * 50;

TEST(KeptCursor, MotionAccumulatesAndStopsAtTheDesktopsEdgesAsAPointerDoes) {
  KeptCursor kept({{0, 0, 640, 480}});
  kept.move_to({300, 200});
  kept.move_by(25, -10);
  kept.move_by(-5, 3);
  EXPECT_EQ(kept.position(), (PointXY{320, 193})) << "deltas add up, far outside any window";

  const struct {
    PointXY from;
    int dx, dy;
    PointXY to;
  } cases[] = {
      {{10, 200}, -50, 0, {0, 200}},    {{630, 200}, 50, 0, {639, 200}},
      {{300, 5}, 0, -50, {300, 0}},     {{300, 470}, 0, 50, {300, 479}},
      {{5, 5}, -100, -100, {0, 0}},     {{630, 470}, 100, 100, {639, 479}},
      {{630, 100}, 30, 20, {639, 120}},  // the other axis keeps its motion
  };
  for (const auto& c : cases) {
    kept.move_to(c.from);
    kept.move_by(c.dx, c.dy);
    EXPECT_EQ(kept.position(), c.to) << "from " << c.from.x << ", " << c.from.y;
  }
  // A motion back from the edge starts from the edge, not from where the
  // hand would have gone.
  kept.move_to({630, 200});
  kept.move_by(50, 0);
  kept.move_by(-50, 0);
  EXPECT_EQ(kept.position(), (PointXY{589, 200}));
}

TEST(KeptCursor, BetweenDisplaysOfDifferentSizesItGoesToTheNearest) {
  // A 1920 x 1080 display with a 1280 x 1024 one to its right, tops aligned.
  const std::vector<ScreenRect> desktop{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  EXPECT_EQ(clamp_to_desktop({2500, 1050}, desktop), (PointXY{2500, 1023}));
  EXPECT_EQ(clamp_to_desktop({1900, 1050}, desktop), (PointXY{1900, 1050}));
  EXPECT_EQ(clamp_to_desktop({3300, -20}, desktop), (PointXY{3199, 0}));
  EXPECT_EQ(clamp_to_desktop({-5, 2000}, desktop), (PointXY{0, 1079}));
  EXPECT_EQ(clamp_to_desktop({7, 8}, {}), (PointXY{7, 8})) << "no displays known";
}

TEST(KeptCursor, AReleaseCountsWhereTheKeptCursorIsNotWhereThePointerIs) {
  KeptCursor kept({{0, 0, 1024, 768}});
  const struct {
    PointXY at;
    ScreenScale scale;
    bool counts;
  } cases[] = {
      {{110, 60}, test_scale, true},   // the surface's first pixel
      {{109, 60}, test_scale, false},  // the sunken edge
      {{365, 271}, test_scale, true},  // the last pixel
      {{366, 271}, test_scale, false},     {{500, 500}, test_scale, false},  // outside the window
      {{120, 70}, {{100, 50}, 2}, true},  // at scale 2 the margin is 20 pixels
      {{119, 70}, {{100, 50}, 2}, false},  {{631, 493}, {{100, 50}, 2}, true},
      {{632, 493}, {{100, 50}, 2}, false},
  };
  for (const auto& c : cases) {
    kept.move_to(c.at);
    EXPECT_EQ(kept.over_surface(c.scale), c.counts) << c.at.x << ", " << c.at.y;
  }
}

TEST(KeptCursor, TheMarkIsACrosshairOnTheSurfaceAndAnArrowOnItsEdgeElsewhere) {
  const struct {
    PointXY kept;
    ScreenScale scale;
    bool on_surface;
    PointXY at;
    double toward_x, toward_y;
    int distance;
  } cases[] = {
      {{290, 215}, test_scale, true, {190, 165}, 0, 0, 0},
      {{110, 60}, test_scale, true, {10, 10}, 0, 0, 0},
      // Right of the surface, on its rows: straight out of the right edge.
      {{465, 215}, test_scale, false, {265, 165}, 1, 0, 100},
      // Over the margin, left of the first column.
      {{105, 100}, test_scale, false, {10, 50}, -1, 0, 5},
      // Above and right: from the corner, diagonally.
      {{100 + 265 + 30, 50 + 10 - 40}, test_scale, false, {265, 10}, 0.6, -0.8, 50},
      // At scale 2 the distance counts game pixels.
      {{100 + 531 + 100, 50 + 100}, {{100, 50}, 2}, false, {531, 100}, 1, 0, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kept at " << c.kept.x << ", " << c.kept.y);
    const CursorMark m = cursor_mark(c.kept, c.scale);
    EXPECT_EQ(m.on_surface, c.on_surface);
    EXPECT_EQ(m.at, c.at);
    if (!c.on_surface) {
      EXPECT_NEAR(m.toward_x, c.toward_x, 1e-9);
      EXPECT_NEAR(m.toward_y, c.toward_y, 1e-9);
      EXPECT_EQ(m.distance, c.distance);
    }
  }
}

// A game on the scripted platform whose cursor is kept as the X11 backend
// keeps it where warps do not take: the game's throws and the player's
// motion move it, and it holds while the game says its swing goes on.
struct KeptCursorRound : GameFixture {
  KeptCursor kept{{{0, 0, 640, 480}}};
  struct Pump {
    bool relative;
    Scene scene;
  };
  std::vector<Pump> pumps;

  KeptCursorRound() {
    kept.move_to(ideal_screen);
    platform.cursor_source = [this] { return kept.position(); };
    platform.on_move_cursor = [this](PointXY p) { kept.move_to(p); };
    platform.on_pump = [this](InputHandlers&) {
      pumps.push_back({platform.swinging, game.record().scene});
    };
  }
  // The player's hand moves the mouse at `time`.
  void motion_at(std::uint32_t time, int dx, int dy) {
    platform.at(time, [this, dx, dy](InputHandlers&) { kept.move_by(dx, dy); });
  }
  // A release that counts only where the kept cursor is over the surface.
  void release_at(std::uint32_t time, MouseButton button) {
    platform.at(time, [this, button](InputHandlers& h) {
      if (kept.over_surface(test_scale)) h.on_release(button);
    });
  }
  // Runs the event loop as the program does until the script is done.
  void run() {
    try {
      for (;;) platform.pump(game);
    } catch (const ScriptFinished&) {
    }
  }
};

TEST_F(KeptCursorRound, AThrowMovesItAStillHandMissesAndMovingBackHits) {
  // A desktop just wider than the window: the throw, 200 straight right
  // (distance 200, dx 200, dy 0), goes past its right edge and stops there.
  kept.set_desktop({{0, 0, 400, 300}});
  const std::uint32_t start = platform.now;
  game.chance().hand_out_first({0.999f, 0.999f, 0.0f});
  release_at(start, MouseButton::left);
  PointXY thrown{};
  platform.at(start + first_stroke + 10, [&](InputHandlers&) { thrown = kept.position(); });
  const std::uint32_t second = start + first_stroke + after_hit;
  const std::uint32_t third = second + after_miss;
  // After the miss the player moves back by what the throw moved the cursor.
  motion_at(second + 100, -(399 - ideal_screen.x), 0);
  platform.close_at(third + 10);
  EXPECT_THROW(run(), ProcessEnded);

  ASSERT_EQ(platform.cursor_moves.size(), 2u) << "the first and the third stroke hit";
  EXPECT_EQ(platform.cursor_moves[0], (PointXY{ideal_screen.x + 200, ideal_screen.y}));
  EXPECT_EQ(thrown, (PointXY{399, ideal_screen.y}));
  ASSERT_EQ(platform.cursor_reads.size(), 3u);
  const GameRecord& r = game.record();
  EXPECT_EQ(r.score[score_misses], -50) << "the still hand missed the second stroke";
  EXPECT_EQ(r.notch[static_cast<std::size_t>(ideal.y - first_trunk_row)], 4);
}

TEST_F(KeptCursorRound, ReleasesCountWhereTheKeptCursorIs) {
  const std::uint32_t start = platform.now;
  game.chance().hand_out_first({0.999f, 0.999f, 0.0f});  // thrown 200 right
  release_at(start, MouseButton::left);
  // A right release while the cursor is thrown off the surface means nothing;
  // back over the surface it ends the process at once.
  release_at(start + first_stroke + 100, MouseButton::right);
  motion_at(start + first_stroke + 200, -300, 0);
  release_at(start + first_stroke + 300, MouseButton::right);
  EXPECT_THROW(run(), ProcessEnded);
  EXPECT_EQ(platform.now, start + first_stroke + 300);
}

TEST_F(KeptCursorRound, RelativeModeHoldsExactlyWhileTheRoundIsInPlay) {
  // The player brings the cursor back after every throw: the tree falls, the
  // result shows, and a click goes back to the title.
  platform.on_move_cursor = [this](PointXY p) {
    kept.move_to(p);
    motion_at(platform.now + 200, ideal_screen.x - kept.position().x,
              ideal_screen.y - kept.position().y);
  };
  release_at(platform.now, MouseButton::left);
  platform.at(platform.now + 30'000, [](InputHandlers&) {});
  release_at(platform.now + 30'000, MouseButton::left);
  run();
  ASSERT_EQ(game.record().scene, Scene::title);

  int in_play = 0, falling = 0;
  for (const Pump& p : pumps) {
    EXPECT_EQ(p.relative, p.scene == Scene::play) << "scene " << static_cast<int>(p.scene);
    in_play += p.scene == Scene::play;
    falling += p.scene == Scene::falling;
  }
  EXPECT_GE(in_play, 11 * 16 + 15) << "eleven hits and a swing to the twelfth";
  EXPECT_GE(falling, 10);
  EXPECT_EQ(game.record().legend, 1000) << "twelve hits on the ideal row";
}

}  // namespace
