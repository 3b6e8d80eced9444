/*
 * Draws the title screen on a cleared surface, at load before the window shows and again after a
 * result. Setting the scene is what makes the next release start a round.
 */
#include <string>

#include "game.h"
#include "surface.h"
#include "text_placement.h"
#include "texts.h"

// A legend of 1000 gives 伝説の高給取り:1000円.
std::string legend_line(std::int16_t legend) {
  return std::string(texts::legend_label) + std::to_string(legend) + std::string(texts::yen);
}

void Game::title() {
  rec_.scene = Scene::title;
  surface_.clear();
  ex_print(0, 0, texts::series, colours::light_green, 9, regular, left_aligned);
  ex_print(31, 0, texts::game_title, colours::bark_brown, 18, bold, left_aligned);
  ex_print(7, 36, texts::start_work, colours::white, 9, regular, left_aligned);
  ex_print(7, 48, texts::end_work, colours::white, 9, regular, left_aligned);
  ex_print(7, 84, legend_line(rec_.legend), colours::light_yellow, 9, regular, left_aligned);
  ex_print(255, 199, texts::cannot_move, colours::light_red, 9, bold, right_aligned);
}
