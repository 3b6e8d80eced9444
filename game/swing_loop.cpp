#include "cursor_throw.h"
#include "game.h"
#include "score.h"
#include "surface.h"
#include "texts.h"

namespace {
constexpr PointXY left_shoulder{111, 139}, right_shoulder{143, 139};
constexpr std::uint8_t impact = swing_steps - 1;
}  // namespace

void Game::game_main() {
  for (;;) {
    const std::int32_t t0 = tick();
    auto& pos = rec_.swing_pos;

    surface_.draw_mode = DrawMode::xor_pen;
    if (pos[0] != pos[1]) {
      surface_.line(left_shoulder, rec_.swing_pts[pos[1]], colours::bright_white);
      surface_.line(right_shoulder, rec_.swing_pts[pos[1]], colours::bright_white);
    }
    surface_.line(left_shoulder, rec_.swing_pts[pos[0]], colours::bright_white);
    surface_.line(right_shoulder, rec_.swing_pts[pos[0]], colours::bright_white);
    surface_.draw_mode = DrawMode::copy;

    if (pos[0] == 0) {
      surface_.filled_box({0, 64}, {95, 99}, colours::black);
      ex_print(6, 199, texts::gauge_marks, colours::grey, 9, 0, 0);
    }
    const Colour mark = pos[0] <= impact ? colours::light_yellow : colours::light_red;
    ex_print(static_cast<std::int16_t>(6 + 6 * (pos[0] % swing_steps)), 199, texts::gauge_mark,
             mark, 9, 0, 0);

    if (pos[0] == impact) {
      resolve_stroke();
      if (rec_.scene != Scene::play) return;  // the tree fell
    }

    pos[1] = pos[0];
    const int cycle = rec_.last_hit == -1 ? swing_steps : 2 * swing_steps;
    pos[0] = static_cast<std::uint8_t>((pos[0] + 1) % cycle);
    wait(t0, 50);
  }
}

void Game::resolve_stroke() {
  const PointXY cursor = platform_.cursor();
  const PointXY at{cursor.x - rec_.org_x, cursor.y - rec_.org_y};
  const bool hit = at.x > 166 && at.x < 199 && at.y > 21 && at.y < 195;

  if (!hit) {
    platform_.play_sound(program_file(platform_, texts::miss_sound));
    ex_print(0, 64, texts::miss_word, colours::white, 24, -1, 0);
    rec_.last_hit = 0;
    rec_.score[2] = saturate16(rec_.score[2] - 50);
    return;
  }

  platform_.play_sound(program_file(platform_, texts::hit_sound));
  ex_print(0, 64, texts::hit_word, colours::white, 24, -1, 0);
  rec_.last_hit = -1;
  std::uint8_t& depth = rec_.notch[static_cast<std::size_t>(at.y - first_trunk_row)];
  surface_.line({167 + depth, at.y}, {170 + depth, at.y}, colours::black);
  depth = static_cast<std::uint8_t>(depth + 2);
  if (depth > 23) {
    ending(at.y);
    return;
  }
  throw_cursor(at);
}

void Game::throw_cursor(PointXY at) {
  const CursorThrow t = random_cursor_throw([&] { return platform_.chance(); });
  platform_.move_cursor({rec_.org_x + at.x + t.o, rec_.org_y + at.y + t.r});
}
