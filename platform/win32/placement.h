#pragma once

#include <windows.h>

#include "point_xy.h"

// Where the window stands and how big it is: a fixed single border with a
// caption and a close button only, the client area centred on its monitor at
// a whole-number scale.
namespace placement {

inline constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
inline constexpr DWORD ex_style = 0;

// Per-monitor DPI awareness where Windows has it (10 1703 and later), else
// system-wide; the coordinates the game sees are then real screen pixels.
void become_dpi_aware();

// The DPI of the monitor the window is on.
int dpi_of(HWND window);

// The screen rectangle of the window's monitor.
RECT monitor_of(HWND window);

// The outer rectangle of a window whose client area is at `client` with the
// given size, from the frame metrics Windows uses at `dpi`.
RECT outer_for_client(PointXY client, int width, int height, int dpi);

// The frame and caption round a client area at `dpi`, as the thickness on
// each side (left, top, right, bottom), so a scale can be chosen that fits
// the whole window on its monitor.
RECT frame_at(HWND window, int dpi);

// The top-left corner of a `width` x `height` client area centred on
// `monitor`, moved as little as needed to keep `frame` on it too, where it
// fits.
PointXY centred_client(const RECT& monitor, int width, int height, const RECT& frame);

// The client area's top-left corner on the screen.
PointXY client_origin(HWND window);

// Takes the system menu's move, size, minimise and maximise entries away.
void strip_system_menu(HWND window);

}  // namespace placement
