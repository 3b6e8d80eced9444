#pragma once

struct XServer;

// Names the window `caption` wherever a desktop or a tool looks for its name:
// WM_NAME and WM_ICON_NAME in the encoding every X client can decode
// (compound text in ASCII and JIS X 0208, whatever the game's locale, so that
// tools in Japanese, UTF-8 and C locales all read it), _NET_WM_ICON_NAME in
// UTF-8. SDL itself sets only _NET_WM_NAME right; its WM_NAME holds the
// UTF-8 bytes as Latin-1 text.
void name_window(const XServer& x, const char* caption);
