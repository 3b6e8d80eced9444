/*
 * Works out, in screen pixels, where a window stands and how large its frame must be. The DPI and
 * monitor are read from a window that already exists, and outer_for_client turns a client position
 * chosen from them into the outer rectangle. become_dpi_aware has to run before the first window
 * is created, or Windows may report scaled coordinates to the rest.
 */
#include "placement.h"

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
  // The entry point can exist and still refuse this context, so only a successful call returns
  // here.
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
  // A 640 x 480 client at (100, 100) starts as {100, 100, 740, 580}; the adjustment grows it
  // outwards by the frame and caption.
  RECT r{client.x, client.y, client.x + width, client.y + height};
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  if (auto adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi")) {
    if (adjust(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))) return r;
  }
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  return r;
}

PointXY client_origin(HWND window) {
  POINT p{0, 0};
  ClientToScreen(window, &p);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

void strip_system_menu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  // Deleted by command, not position, since positions shift as entries go; Close stays.
  for (UINT command : {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
    DeleteMenu(menu, command, MF_BYCOMMAND);
  }
}

}  // namespace placement
