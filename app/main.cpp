// The composition root: the only place that knows both the game and the
// platform it runs on.
#include "game.h"
#include "start_up.h"
#include "surface.h"

int main() {
  static Surface surface;
  Started started;
  if (!start_up(surface, started)) return 1;
  Game game(*started.platform, surface, *started.font);
  game.on_load();
  for (;;) started.platform->pump(game);
}
