#include "start_up.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct LoadedFont {
  std::unique_ptr<Font> font;
  std::string problem;  // empty when the font keeps the layouts
};

LoadedFont load_font() {
  LoadedFont loaded;
  loaded.font = Font::open(loaded.problem);
  if (loaded.font) loaded.problem = loaded.font->layout_problem();
  return loaded;
}

void report(const std::string& message, bool show_box) {
  std::fprintf(stderr, "marutawari: %s\n", message.c_str());
  if (show_box) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "marutawari", message.c_str(), nullptr);
  }
}

}  // namespace

bool start_up(const Surface& surface, Started& started) {
  // The game takes no text input. In the C locale Xlib's input method skips
  // loading its Compose tables, which otherwise cost a quarter of start-up.
  setenv("LC_ALL", "C", 1);

  // The font comes first, so no window is ever open when it is missing. It is
  // not loaded on a thread beside SDL's start: SDL may fork a helper then, and
  // a child forked while another thread holds a lock can hang for good.
  LoadedFont loaded = load_font();
  if (!loaded.font || !loaded.problem.empty()) {
    report(loaded.problem + ". Install the Debian package " + Font::debian_package +
               " (sudo apt install " + Font::debian_package + ").",
           true);
    return false;
  }
  std::string error;
  started.platform = SdlPlatform::create(surface, error);
  if (!started.platform) {
    report(error, false);
    return false;
  }
  started.font = std::move(loaded.font);
  return true;
}
