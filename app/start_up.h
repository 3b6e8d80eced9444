#pragma once

#include <memory>

#include "platform.h"

class Surface;

// Opens the window system and the game's window (not shown yet). On failure
// it says why and returns null; the game window is never shown then.
std::unique_ptr<Platform> start_up(const Surface& surface);
