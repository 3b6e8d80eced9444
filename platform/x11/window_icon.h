#pragma once

struct SDL_Surface;

// The window icon as an SDL surface with transparency; null if SDL fails.
SDL_Surface* make_window_icon();
