/*
 * Sets up the font, the surface, the window and the game in that order, then delivers events
 * without end. A failure before the game exists is reported and becomes exit status 1.
 */
#include <SDL.h>

#include <cstdio>
#include <string>

#include "font.h"
#include "game.h"
#include "sdl_platform.h"
#include "surface.h"

namespace {
int fail(const std::string& message, bool show_box) {
  std::fprintf(stderr, "marutawari: %s\n", message.c_str());
  if (show_box) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "marutawari", message.c_str(), nullptr);
  }
  return 1;
}
}  // namespace

int main() {
  std::string error;
  // Checked before any window opens, so none ever shows missing glyphs.
  auto font = Font::open(error);
  if (font) error = font->layout_problem();
  if (!font || !error.empty()) {
    return fail(error + ". Install the Debian package " + Font::debian_package +
                    " (sudo apt install " + Font::debian_package + ").",
                true);
  }

  static Surface surface;
  auto platform = SdlPlatform::create(surface, error);
  if (!platform) return fail(error, false);

  Game game(*platform, surface, *font);
  game.on_load();
  // Nothing leaves this loop; the process ends inside the platform's end(), which the game's
  // handlers call.
  for (;;) platform->pump(game);
}
