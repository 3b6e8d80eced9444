#pragma once

#include <memory>
#include <string>

#include "font.h"
#include "platform.h"

class Surface;

struct Started {
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Font> font;
  std::string font_path;
  bool glyphs_were_kept = false;  // the font is what an earlier run kept
};

// Opens the game's font and then the window system. On failure it says why on
// standard error (and in a message box when the font is missing) and returns
// false; the game window is never shown then.
bool start_up(const Surface& surface, Started& started);

// Once the game has loaded (every glyph it prints is rasterised): keeps the
// glyphs for the next start and lets go of the font's face.
void finish_start_up(Started& started);
