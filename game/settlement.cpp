/*
 * Ends a round after the felling cut: plays the fall, then works out the pay and draws the bill.
 * The base amount depends on the felling row; scars and misses are zero or negative and are added
 * to it. Misses were booked stroke by stroke, but scars are summed here from the notches, so both
 * must start the round at zero.
 */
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
  // Ch is the surface row of the felling cut, and a lower cut gives a larger c. Row 155 gives 65 +
  // 31.63, rounded to 97.
  const std::int32_t c = round_half_even(65 + 40 * (static_cast<double>(Ch) / 196));
  rec_.fell_pts = {{{128, 1}, {136, 64}, {120, 64}, {128, 65}, {128, c}, {128, c + 1}, {128, 106}}};
  animation();
  // Set only after the fall, so that a release during it goes to the animation and not back to the
  // title.
  rec_.scene = Scene::result;
  settle(Ch);
}

void Game::settle(std::int32_t Ch) {
  auto& score = rec_.score;
  // Each row away from row 155 costs 10: row 150 pays 950, and row 22 gives -330.
  score[score_base] = saturate16(1000 - std::abs(Ch - ideal_row) * 10);
  for (int i = 0; i < trunk_rows; ++i) {
    if (i == Ch - first_trunk_row) continue;  // hits on the felling row are free
    // A hit deepens its row by 2 and so costs 5: a notch of 6 takes 15 off.
    const double scars = score[score_scars] - rec_.notch[static_cast<std::size_t>(i)] / 2.0 * 5;
    score[score_scars] = saturate16(round_half_even(scars));
  }
  const std::int16_t total =
      saturate16(score[score_base] + score[score_scars] + score[score_misses]);
  const bool new_record = total > rec_.legend;

  // Entry 15 normally, 14 for a record, 12 for a negative total, 11 for both.
  const auto total_colour =
      palette[static_cast<std::size_t>(15 - (new_record ? 1 : 0) - (total < 0 ? 3 : 0))];
  ex_print(0, 0, printed::felled, colours::light_green, left_aligned);
  ex_print(0, 36, printed::assessment, colours::light_blue, left_aligned);
  ex_print(7, 48, printed::base_amount, colours::white, left_aligned);
  ex_print(109, 48, yen_amount(score[score_base]), printed::digits, colours::white, right_aligned);
  ex_print(7, 60, printed::technique_fee, colours::white, left_aligned);
  ex_print(31, 72, printed::scars, colours::white, left_aligned);
  ex_print(109, 72, yen_amount(score[score_scars]), printed::digits, colours::light_red,
           right_aligned);
  ex_print(31, 84, printed::misses, colours::white, left_aligned);
  ex_print(109, 84, yen_amount(score[score_misses]), printed::digits, colours::light_red,
           right_aligned);
  ex_print(0, 96, printed::rule, colours::white, left_aligned);
  ex_print(7, 108, printed::total, colours::white, left_aligned);
  ex_print(109, 108, yen_amount(total), printed::digits, total_colour, right_aligned);
  // Drawn in black when there is no record, so it cannot be seen.
  ex_print(109, 108, printed::new_legend, new_record ? colours::light_yellow : colours::black,
           left_aligned);
  ex_print(0, 200, printed::please_click, colours::white, left_aligned);

  if (new_record) rec_.legend = total;
}
