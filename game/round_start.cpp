#include "game.h"
#include "scene_geometry.h"
#include "sound_files.h"
#include "surface.h"
#include "text_placement.h"
#include "texts.h"

void Game::game_start() {
  rec_.scene = Scene::play;
  // Readied while the round is drawn and the first swing runs.
  platform_.swing_begins(
      {program_file(platform_, sound_files::hit), program_file(platform_, sound_files::miss)});
  surface_.clear();

  // The woodcutter: head, body, shoulders and legs.
  surface_.circle({127, 115}, 16, colours::bright_white);
  surface_.line({127, 131}, {127, 163}, colours::bright_white);
  // The shoulders' bar reaches a pixel past the right arm's root.
  surface_.line(left_shoulder, {right_shoulder.x + 1, right_shoulder.y}, colours::bright_white);
  surface_.line({127, 163}, {95, 195}, colours::bright_white);
  surface_.line({127, 163}, {159, 195}, colours::bright_white);

  // The trunk, the ideal-row mark and the depth guide at the felling depth.
  surface_.filled_box({trunk_left, 0}, {trunk_right, ground_row}, colours::bark_brown);
  surface_.line({trunk_left, ideal_row}, {trunk_right, ideal_row}, colours::ochre);
  surface_.line({trunk_left + felling_depth, first_trunk_row},
                {trunk_left + felling_depth, ground_row}, colours::ochre);

  // Five discs of foliage cut by the top edge.
  surface_.fill_style = FillStyle::solid;
  surface_.fill_colour = colours::light_green;
  for (int i = 0; i < 5; ++i) surface_.circle({119 + 32 * i, 0}, 20, colours::light_green);
  surface_.fill_style = FillStyle::transparent;

  ex_print(0, 199, printed::gauge_frame, colours::grey, left_aligned);

  rec_.swing_pos = {0, 0};
  rec_.notch.fill(0);
  rec_.score.fill(0);
  game_main();
}
