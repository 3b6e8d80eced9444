/*
 * Runs the swing one position at a time and scores a stroke when the arms reach impact.
 * resolve_stroke() compares the cursor with the trunk and leaves its verdict in last_hit, which
 * decides how far the swing carries on. A felling cut runs the fall and the settlement inside that
 * call, and the changed scene then ends the loop.
 */
#include "cursor_throw.h"
#include "game.h"
#include "scene_geometry.h"
#include "score.h"
#include "sound_files.h"
#include "surface.h"
#include "text_placement.h"
#include "texts.h"

namespace {
constexpr std::uint8_t impact = swing_steps - 1;
}  // namespace

void Game::game_main() {
  for (;;) {
    const std::int32_t t0 = tick();
    auto& pos = rec_.swing_pos;
    const std::uint8_t now = pos[swing_now], previous = pos[swing_previous];

    // The arms are drawn in XOR over the body and shoulders: drawing them a
    // second time at the same place takes them away and leaves the white
    // lines they crossed as they were.
    surface_.draw_mode = DrawMode::xor_pen;
    // On a round's first step both positions are 0 and no arms have been drawn yet, so erasing
    // would draw them instead.
    if (now != previous) {
      surface_.line(left_shoulder, rec_.swing_pts[previous], colours::bright_white);
      surface_.line(right_shoulder, rec_.swing_pts[previous], colours::bright_white);
    }
    surface_.line(left_shoulder, rec_.swing_pts[now], colours::bright_white);
    surface_.line(right_shoulder, rec_.swing_pts[now], colours::bright_white);
    surface_.draw_mode = DrawMode::copy;

    if (now == 0) {
      surface_.filled_box({0, 64}, {95, 99}, colours::black);
      ex_print(6, 199, texts::gauge_marks, printed::gauge_frame, colours::grey, left_aligned);
    }
    const Colour mark = now <= impact ? colours::light_yellow : colours::light_red;
    ex_print(static_cast<std::int16_t>(6 + 6 * (now % swing_steps)), 199, texts::gauge_mark,
             printed::gauge_frame, mark, left_aligned);

    if (now == impact) {
      resolve_stroke();
      if (rec_.scene != Scene::play) return;  // the tree fell
    }

    pos[swing_previous] = now;
    // A hit goes straight back to position 0, while a miss runs on through the second half. A
    // value left from an earlier round does no harm, as before impact both cycles give now + 1.
    const int cycle = rec_.last_hit == -1 ? swing_steps : 2 * swing_steps;
    pos[swing_now] = static_cast<std::uint8_t>((now + 1) % cycle);
    wait(t0, 50);
  }
}

void Game::resolve_stroke() {
  const PointXY cursor = platform_.cursor();
  const PointXY at{cursor.x - rec_.org_x, cursor.y - rec_.org_y};
  const bool hit =
      at.x >= trunk_left && at.x <= trunk_right && at.y >= first_trunk_row && at.y < ground_row;

  if (!hit) {
    platform_.play_sound(program_file(platform_, sound_files::miss));
    ex_print(0, 64, printed::miss_word, colours::white, left_aligned);
    rec_.last_hit = 0;
    rec_.score[score_misses] = saturate16(rec_.score[score_misses] - 50);
    return;
  }

  platform_.play_sound(program_file(platform_, sound_files::hit));
  ex_print(0, 64, printed::hit_word, colours::white, left_aligned);
  rec_.last_hit = -1;
  std::uint8_t& depth = rec_.notch[static_cast<std::size_t>(at.y - first_trunk_row)];
  // A cut four pixels long at the notch's bottom.
  surface_.line({trunk_left + depth, at.y}, {trunk_left + 3 + depth, at.y}, colours::black);
  // The twelfth hit on one row brings it to 24 and fells the tree.
  depth = static_cast<std::uint8_t>(depth + 2);
  if (depth >= felling_depth) {
    ending(at.y);
    return;
  }
  throw_cursor(at);
}

// Works from the stroke's surface position and adds the origin back, since the platform takes
// screen coordinates.
void Game::throw_cursor(PointXY at) {
  const CursorThrow t = random_cursor_throw([&] { return chance_.next(); });
  platform_.move_cursor({rec_.org_x + at.x + t.dx, rec_.org_y + at.y + t.dy});
}
