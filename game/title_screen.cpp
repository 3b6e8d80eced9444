#include <string>

#include "game.h"
#include "surface.h"
#include "texts.h"

void Game::title() {
  rec_.scene = Scene::title;
  surface_.clear();
  const std::string legend_line =
      std::string(texts::legend_label) + std::to_string(rec_.legend) + std::string(texts::yen);
  ex_print(0, 0, texts::series, colours::light_green, 9, 0, 0);
  ex_print(31, 0, texts::game_title, colours::bark_brown, 18, -1, 0);
  ex_print(7, 36, texts::start_work, colours::white, 9, 0, 0);
  ex_print(7, 48, texts::end_work, colours::white, 9, 0, 0);
  ex_print(7, 84, legend_line, colours::light_yellow, 9, 0, 0);
  ex_print(255, 199, texts::cannot_move, colours::light_red, 9, -1, 1);
}
