/*
 * Works out the window's geometry in screen pixels: its DPI, monitor, frame thickness and centred
 * client corner. DPI awareness has to be set first, because the sizes and positions Windows
 * reports depend on it. The frame thickness feeds the centring, and the client corner found there
 * is turned back into the outer rectangle that places the window. Newer user32 calls are looked up
 * by name, with an older way to fall back on.
 */
#include "placement.h"

#include <algorithm>
#include <initializer_list>

namespace placement {
namespace {

// Entry points newer than the oldest Windows the game runs on are looked up
// at run time, so the executable still loads there.
template <typename Function>
Function user32_function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

void become_dpi_aware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (auto set_context = user32_function<SetContext>("SetProcessDpiAwarenessContext")) {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (set_context(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)))) return;
  }
  SetProcessDPIAware();
}

int dpi_of(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  if (auto for_window = user32_function<GetDpiForWindow>("GetDpiForWindow")) {
    if (const UINT dpi = for_window(window); dpi > 0) return static_cast<int>(dpi);
  }
  HDC dc = GetDC(window);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc) ReleaseDC(window, dc);
  return dpi > 0 ? dpi : 96;
}

RECT monitor_of(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcMonitor;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT outer_for_client(PointXY client, int width, int height, int dpi) {
  RECT r{client.x, client.y, client.x + width, client.y + height};
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  if (auto adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi")) {
    if (adjust(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))) return r;
  }
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  return r;
}

RECT frame_at(HWND window, int dpi) {
  RECT r{0, 0, 0, 0};
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  auto adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    // Older Windows: the frame the window has now, at the DPI it was made at
    // (without per-monitor awareness, the only one).
    RECT outer{}, client{};
    POINT corner{0, 0};
    if (GetWindowRect(window, &outer) && GetClientRect(window, &client) &&
        ClientToScreen(window, &corner) && outer.right > outer.left) {
      r = {outer.left - corner.x, outer.top - corner.y, outer.right - (corner.x + client.right),
           outer.bottom - (corner.y + client.bottom)};
    } else {
      // AdjustWindowRectEx grows the rectangle it is given, so it must start empty for the result
      // to be the frame alone.
      r = {0, 0, 0, 0};
      AdjustWindowRectEx(&r, style, FALSE, ex_style);
    }
  }
  // Offsets from the client area become thicknesses: {-3, -26, 3, 3} gives {3, 26, 3, 3}, and a
  // side that would be negative counts as 0.
  return RECT{std::max(0L, -r.left), std::max(0L, -r.top), std::max(0L, r.right),
              std::max(0L, r.bottom)};
}

PointXY centred_client(const RECT& monitor, int width, int height, const RECT& frame) {
  auto along = [](LONG low, LONG high, int size, LONG before, LONG after) {
    const LONG centred = low + (high - low - size) / 2;
    // The range that keeps both borders on the monitor: with low 0, high 1080, size 1040, before
    // 30 and after 5, centred is 20 but first is 30 and last 35, so the client starts at 30.
    const LONG first = low + before, last = high - after - size;
    // std::clamp needs its lower bound no greater than its upper one, so this case must leave
    // first.
    if (first > last) return centred;  // the frame cannot fit: stay centred
    return std::clamp(centred, first, last);
  };
  return {static_cast<int>(along(monitor.left, monitor.right, width, frame.left, frame.right)),
          static_cast<int>(along(monitor.top, monitor.bottom, height, frame.top, frame.bottom))};
}

PointXY client_origin(HWND window) {
  POINT p{0, 0};
  ClientToScreen(window, &p);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

void strip_system_menu(HWND window) {
  // FALSE gets this window's own copy of the menu, so the deletions below touch no other window.
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  for (UINT command : {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
    DeleteMenu(menu, command, MF_BYCOMMAND);
  }
}

}  // namespace placement
