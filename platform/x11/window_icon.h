#pragma once

#include <vector>

struct XServer;

// The window's icon in both our sizes, 16 and 32 pixels, as the
// _NET_WM_ICON property carries them: for each image its width, its height,
// then its pixels as 0xAARRGGBB, row by row.
std::vector<unsigned long> window_icon_images();

// Gives the window both images; the window manager picks the one it shows.
void set_window_icon(const XServer& x);
