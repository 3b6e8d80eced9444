/*
 * Draws the title on a cleared surface and returns without waiting for input. Setting the scene
 * makes on_release() take the next left or middle release as the start of a round. A legend raised
 * by settle() shows here on the next visit.
 */
#include <string>

#include "game.h"
#include "surface.h"
#include "text_placement.h"
#include "texts.h"

std::string legend_line(std::int16_t legend) {
  return std::string(texts::legend_label) + std::to_string(legend) + std::string(texts::yen);
}

void Game::title() {
  rec_.scene = Scene::title;
  surface_.clear();
  ex_print(0, 0, printed::series, colours::light_green, left_aligned);
  ex_print(31, 0, printed::game_title, colours::bark_brown, left_aligned);
  ex_print(7, 36, printed::start_work, colours::white, left_aligned);
  ex_print(7, 48, printed::end_work, colours::white, left_aligned);
  ex_print(7, 84, legend_line(rec_.legend), printed::legend_label, colours::light_yellow,
           left_aligned);
  ex_print(255, 199, printed::cannot_move, colours::light_red, right_aligned);
}
