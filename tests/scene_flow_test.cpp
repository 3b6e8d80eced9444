/*
 * Checks the swing table and the screen origin as plain calculations, then drives a loaded game
 * through its scenes on a platform with a virtual clock. Input arrives by direct calls to the
 * handlers or from inside the pumps, and a whole round runs within one on_release() call. The
 * platform's end() throws ProcessEnded, so a test catches that where a process would exit and then
 * reads the record that was left.
 */
#include <gtest/gtest.h>

#include "screen_origin.h"
#include "swing_table.h"
#include "test_support.h"
#include "text_placement.h"
#include "texts.h"

namespace {

// The points lie on a circle of radius 32 about (127, 139): x runs from 95 to 159 and y from 107
// to 171. The 32 positions go a little past one turn, since position 26 at (98, 125) is already
// back beside position 0.
TEST(SwingTable, FollowsTheCircleRoundTheShoulders) {
  const PointXY expected[32] = {
      {100, 123}, {96, 130},  {95, 137},  {96, 145},  {98, 153},  {102, 159}, {108, 165},
      {115, 169}, {122, 171}, {130, 171}, {138, 169}, {145, 166}, {151, 160}, {155, 154},
      {158, 147}, {159, 139}, {158, 131}, {155, 124}, {151, 118}, {145, 112}, {138, 109},
      {130, 107}, {122, 107}, {115, 109}, {108, 113}, {102, 119}, {98, 125},  {96, 133},
      {95, 141},  {96, 148},  {100, 155}, {104, 162}};
  const auto table = build_swing_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i], expected[i]) << "position " << i;
  }
}

TEST(ScreenOrigin, IsTheClientCornerPlusTenWithAStandardBorder) {
  const struct {
    WindowMetrics m;
    PointXY want;
  } cases[] = {
      // No frame at all: the client is the window.
      {{374, 268, 276, 232, 276, 232, 1, 1}, {384, 278}},
      // 1-pixel frame, 20-pixel caption: the window of the other tests.
      {test_window, test_origin},
      // 3-pixel frame, 26-pixel caption, reported in twips (15 per pixel).
      {{97 * 15, 24 * 15, 282 * 15, 261 * 15, 276 * 15, 232 * 15, 15, 15}, {110, 60}},
  };
  // In the twips case the side frame is (282 - 276) / 2 = 3 pixels and the part above the client
  // 261 - 232 - 3 = 26, which gives 97 + 3 + 10 = 110 and 24 + 26 + 10 = 60.
  for (const auto& c : cases) EXPECT_EQ(screen_origin(c.m), c.want);
}

struct SceneFlow : GameFixture {};

TEST_F(SceneFlow, StartUpShowsTheWindowAndTheTitleWithAZeroLegend) {
  EXPECT_TRUE(platform.shown);
  const GameRecord& r = game.record();
  EXPECT_EQ(r.scene, Scene::title);
  EXPECT_EQ(r.legend, 0);
  EXPECT_EQ(r.org_x, test_origin.x);
  EXPECT_EQ(r.org_y, test_origin.y);
  EXPECT_EQ(r.swing_pts[15], (PointXY{159, 139}));
  EXPECT_EQ(legend_line(0), "伝説の高給取り:0円");
  EXPECT_EQ(legend_line(-330), "伝説の高給取り:-330円");
}

TEST_F(SceneFlow, TitleScreenShowsItsSixTexts) {
  Surface expected;
  const Font& f = test_font();
  ex_print(expected, f, 0, 0, "ころぽ\r\nランド", colours::light_green, 9, 0, 0);
  ex_print(expected, f, 31, 0, "『ざくろの丸太割』", colours::bark_brown, 18, -1, 0);
  ex_print(expected, f, 7, 36, "始業:左クリック！", colours::white, 9, 0, 0);
  ex_print(expected, f, 7, 48, "終業:右クリック！", colours::white, 9, 0, 0);
  ex_print(expected, f, 7, 84, "伝説の高給取り:0円", colours::light_yellow, 9, 0, 0);
  ex_print(expected, f, 255, 199, "（注）ウィンドウは、移動できません。", colours::light_red, 9, -1,
           1);
  EXPECT_EQ(differences(surface, expected, 0, 0, 255, 211), "");
  // The red warning reaches the last column and its text starts 216 columns left of it.
  const InkBox warning = ink_box(surface, 0, 199, 255, 211);
  EXPECT_LE(warning.right, 255);
  // The warning has 18 full-width characters of 12 pixels each, so its ink may not begin left of
  // 255 - 216 = 39.
  EXPECT_GE(warning.left, 255 - 18 * 12);
  EXPECT_EQ(surface.pixel(0, 0) == colours::black && surface.pixel(1, 1) == colours::black, true);
}

TEST_F(SceneFlow, MiddleReleaseStartsARoundLikeLeft) {
  // The close request must be queued first, because on_release() keeps control until the round is
  // over or the process ends.
  platform.close_at(platform.now + 100);
  EXPECT_THROW(game.on_release(MouseButton::middle), ProcessEnded);
  EXPECT_EQ(game.record().scene, Scene::play);
  EXPECT_EQ(surface.pixel(180, 100), colours::bark_brown) << "the trunk is drawn";
}

TEST(SceneFlowEnd, ARightReleaseOrACloseRequestEndsTheProcessInEveryScene) {
  constexpr PointXY ideal{180, 155};
  const struct {
    Scene scene;
    bool close_request;
  } cases[] = {
      {Scene::title, false}, {Scene::play, false}, {Scene::falling, false}, {Scene::result, false},
      {Scene::title, true},  {Scene::play, true},  {Scene::falling, true},  {Scene::result, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scene " << static_cast<int>(c.scene)
                                      << (c.close_request ? ", close request" : ", right release"));
    LoadedGame g;
    g.aim_at({ideal});
    const auto end_now = [&](InputHandlers& h) {
      if (c.close_request) {
        h.on_close_request();
      } else {
        h.on_release(MouseButton::right);
      }
    };
    bool ended = false;
    try {
      if (c.scene == Scene::title) {
        end_now(g.game);
      } else if (c.scene == Scene::result) {
        g.play_round();
        end_now(g.game);
      } else {
        // Play and falling exist just while on_release() is running, so the end has to come from
        // inside a pump. If the wanted scene never comes up, nothing throws and the check of ended
        // fails.
        g.platform.on_pump = [&](InputHandlers& h) {
          if (g.game.record().scene == c.scene && g.platform.cursor_reads.size() >= 3) end_now(h);
        };
        g.game.on_release(MouseButton::left);
      }
    } catch (const ProcessEnded&) {
      ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(g.game.record().scene, c.scene) << "nothing ran after the end";
    // The result scene is reached through a finished round, which has already been paid, so the
    // zeros are expected in the other three scenes.
    if (c.scene != Scene::result) {
      EXPECT_EQ(g.game.record().score[score_base], 0) << "no pay was computed";
      EXPECT_EQ(g.game.record().legend, 0);
    }
  }
}

}  // namespace
