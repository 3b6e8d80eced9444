#include <cmath>
#include <string>

#include "game.h"
#include "rounding.h"
#include "scene_geometry.h"
#include "score.h"
#include "text_placement.h"
#include "texts.h"

namespace {
std::string yen_amount(std::int16_t amount) {
  return std::to_string(amount) + std::string(texts::yen);
}
}  // namespace

void Game::ending(std::int32_t Ch) {
  rec_.scene = Scene::falling;
  platform_.swing_ends();  // the felling hit plays out during the fall
  const std::int32_t c = round_half_even(65 + 40 * (static_cast<double>(Ch) / 196));
  rec_.fell_pts = {{{128, 1}, {136, 64}, {120, 64}, {128, 65}, {128, c}, {128, c + 1}, {128, 106}}};
  animation();
  rec_.scene = Scene::result;
  settle(Ch);
}

void Game::settle(std::int32_t Ch) {
  auto& score = rec_.score;
  score[score_base] = saturate16(1000 - std::abs(Ch - ideal_row) * 10);
  for (int i = 0; i < trunk_rows; ++i) {
    if (i == Ch - first_trunk_row) continue;  // hits on the felling row are free
    const double scars = score[score_scars] - rec_.notch[static_cast<std::size_t>(i)] / 2.0 * 5;
    score[score_scars] = saturate16(round_half_even(scars));
  }
  const std::int16_t total =
      saturate16(score[score_base] + score[score_scars] + score[score_misses]);
  const bool new_record = total > rec_.legend;

  const auto total_colour =
      palette[static_cast<std::size_t>(15 - (new_record ? 1 : 0) - (total < 0 ? 3 : 0))];
  ex_print(0, 0, texts::felled, colours::light_green, 18, bold, left_aligned);
  ex_print(0, 36, texts::assessment, colours::light_blue, 9, regular, left_aligned);
  ex_print(7, 48, texts::base_amount, colours::white, 9, regular, left_aligned);
  ex_print(109, 48, yen_amount(score[score_base]), colours::white, 9, regular, right_aligned);
  ex_print(7, 60, texts::technique_fee, colours::white, 9, regular, left_aligned);
  ex_print(31, 72, texts::scars, colours::white, 9, regular, left_aligned);
  ex_print(109, 72, yen_amount(score[score_scars]), colours::light_red, 9, regular, right_aligned);
  ex_print(31, 84, texts::misses, colours::white, 9, regular, left_aligned);
  ex_print(109, 84, yen_amount(score[score_misses]), colours::light_red, 9, regular, right_aligned);
  ex_print(0, 96, texts::rule, colours::white, 9, regular, left_aligned);
  ex_print(7, 108, texts::total, colours::white, 9, regular, left_aligned);
  ex_print(109, 108, yen_amount(total), total_colour, 9, regular, right_aligned);
  // Drawn in black when there is no record, so it cannot be seen.
  ex_print(109, 108, texts::new_legend, new_record ? colours::light_yellow : colours::black, 9,
           regular, left_aligned);
  ex_print(0, 200, texts::please_click, colours::white, 9, regular, left_aligned);

  if (new_record) rec_.legend = total;
}
