#include "game.h"
#include "screen_origin.h"
#include "swing_table.h"

void Game::on_load() {
  // The title is the window's first frame: it is drawn before the window
  // shows.
  title();
  platform_.show_window();
  rec_.swing_pts = build_swing_table();
  const PointXY origin = screen_origin(platform_.window_metrics());
  rec_.org_x = origin.x;
  rec_.org_y = origin.y;
  chance_.seed(platform_.clock_seed());
}

void Game::on_release(MouseButton button) {
  if (button == MouseButton::right) platform_.end();
  switch (rec_.scene) {
    case Scene::title:
      game_start();  // the whole round runs inside this call
      break;
    case Scene::play: break;
    case Scene::falling:
      rec_.frame = 9;  // the running animation draws its last frame next
      break;
    case Scene::result: title(); break;
  }
}

void Game::on_close_request() { platform_.end(); }
