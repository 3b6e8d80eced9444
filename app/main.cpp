// The composition root: the only place that knows both the game and the
// platform it runs on.
#ifdef _WIN32
#include <windows.h>
#endif

#include "game.h"
#include "start_up.h"
#include "surface.h"

namespace {

int play() {
  static Surface surface;
  Started started;
  if (!start_up(surface, started)) return 1;
  Game game(*started.platform, surface, *started.font);
  game.on_load();
  finish_start_up(started);
  for (;;) started.platform->pump(game);
}

}  // namespace

#ifdef _WIN32
// A program of the window system, with no console: its entry point.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return play(); }
#else
int main() { return play(); }
#endif
