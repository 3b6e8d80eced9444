// The composition root: the only place that knows both the game and the
// platform it runs on.
#ifdef _WIN32
#include <windows.h>
#endif

#include "backend.h"
#include "game.h"
#include "start_up.h"
#include "surface.h"

namespace {

int play() {
  static Surface surface;
  const std::unique_ptr<Platform> platform = start_up(surface);
  if (!platform) return 1;
  Game game(*platform, surface);
  try {
    game.on_load();
  } catch (const StartFailure& failure) {
    report_start_failure(failure.message);
    return 1;
  }
  for (;;) platform->pump(game);
}

}  // namespace

#ifdef _WIN32
// A program of the window system, with no console: its entry point.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return play(); }
#else
int main() { return play(); }
#endif
