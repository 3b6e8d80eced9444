#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "score.h"
#include "test_support.h"

namespace {

// Many processes' worth of random play: releases of every button, close
// requests and cursor positions at random times. The process may end at any
// moment; the scene flow and the pay must stay sound throughout.
TEST(Soak, RandomSessionsKeepTheGameSound) {
  std::mt19937 random(20261222);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int rounds_finished = 0, processes_ended = 0;

  for (int process = 0; process < 100; ++process) {
    ScriptedPlatform p;
    p.metrics = test_window;
    Surface s;
    Game g(p, s);
    const GameRecord& r = g.record();

    // The cursor: mostly over a few trunk rows so trees do fall, else anywhere.
    const int favourite_row = 22 + pick(173);
    p.cursor_source = [&] {
      if (pick(4) != 0)
        return PointXY{test_origin.x + 170 + pick(25), test_origin.y + favourite_row};
      return PointXY{pick(1024) - 100, pick(768) - 100};
    };

    Scene seen = Scene::title;
    p.on_pump = [&](InputHandlers&) {
      // Inside a round the title gives way to play, and play to the fall.
      ASSERT_TRUE(r.scene == seen || (seen == Scene::title && r.scene == Scene::play) ||
                  (seen == Scene::play && r.scene == Scene::falling))
          << int(seen) << " -> " << int(r.scene);
      seen = r.scene;
      for (std::uint8_t depth : r.notch) ASSERT_LE(depth, 24);
      ASSERT_LE(r.score[1], 0);
      ASSERT_LE(r.score[2], 0);
    };

    std::uint32_t t = p.now;
    for (int event = 0; event < 300; ++event) {
      t += static_cast<std::uint32_t>(1 + pick(3000));
      const int kind = pick(100);
      const MouseButton button = kind < 1    ? MouseButton::right
                                 : kind < 60 ? MouseButton::left
                                             : MouseButton::middle;
      if (kind == 99) {
        p.close_at(t);
        continue;
      }
      p.at(t, [&, button](InputHandlers& h) {
        const Scene before = r.scene;
        const std::int16_t legend_before = r.legend;
        h.on_release(button);
        switch (before) {
          case Scene::title: {
            ASSERT_EQ(r.scene, Scene::result);
            const std::int16_t total = saturate16(r.score[0] + r.score[1] + r.score[2]);
            ASSERT_EQ(r.legend, std::max(legend_before, total));
            ++rounds_finished;
            break;
          }
          case Scene::play: ASSERT_EQ(r.scene, Scene::play); break;
          case Scene::falling: ASSERT_EQ(r.frame, 9); break;
          case Scene::result: ASSERT_EQ(r.scene, Scene::title); break;
        }
        ASSERT_GE(r.legend, legend_before) << "the legend never falls";
        seen = r.scene;
      });
    }

    try {
      g.on_load();
      for (;;) p.pump(g);
    } catch (const ProcessEnded&) {
      ++processes_ended;
    } catch (const ScriptFinished&) {
    }
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(rounds_finished, 50);
  EXPECT_GT(processes_ended, 30);
}

}  // namespace
