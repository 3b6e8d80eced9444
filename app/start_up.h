#pragma once

#include <memory>

#include "font.h"
#include "platform.h"

class Surface;

struct Started {
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Font> font;
};

// Opens the game's font and then the window system. On failure it says why on
// standard error (and in a message box when the font is missing) and returns
// false; the game window is never shown then.
bool start_up(const Surface& surface, Started& started);
