#pragma once

#include <memory>
#include <string>

#include "window_pixels.h"

// Pixels for a true-colour visual SDL has no format for (deep colour: 10 bits
// a channel), converted by the game: 0 stays 0, 255 becomes the channel's
// full scale, and reading a pixel back at 8 bits gives the game's colour
// exactly. Null, with a sentence naming the display's depth, for displays
// that have no true-colour pixels of 32 bits (8-bit colour maps).
std::unique_ptr<WindowPixels> open_true_colour_image(const XServer& x, int scale,
                                                     std::string& error);
