#include "game.h"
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
  surface_.line({111, 139}, {144, 139}, colours::bright_white);
  surface_.line({127, 163}, {95, 195}, colours::bright_white);
  surface_.line({127, 163}, {159, 195}, colours::bright_white);

  // The trunk, the ideal-row mark and the depth guide at the felling depth.
  surface_.filled_box({167, 0}, {198, 195}, colours::bark_brown);
  surface_.line({167, 155}, {198, 155}, colours::ochre);
  surface_.line({191, 22}, {191, 195}, colours::ochre);

  // Five discs of foliage cut by the top edge.
  surface_.fill_style = FillStyle::solid;
  surface_.fill_colour = colours::light_green;
  for (int i = 0; i < 5; ++i) surface_.circle({119 + 32 * i, 0}, 20, colours::light_green);
  surface_.fill_style = FillStyle::transparent;

  ex_print(0, 199, texts::gauge_frame, colours::grey, 9, regular, left_aligned);

  rec_.swing_pos = {0, 0};
  rec_.notch.fill(0);
  rec_.score.fill(0);
  game_main();
}
