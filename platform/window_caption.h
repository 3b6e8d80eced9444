#pragma once

// The window's caption on every desktop: the series name and the game's
// title in corner brackets. The web page writes the same in its heading.
inline constexpr const char* window_caption = "ころぽランド 『ざくろの丸太割』";
