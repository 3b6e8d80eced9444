#include "windows_platform.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "error_line.h"
#include "module_directory.h"
#include "placement.h"
#include "screen_scale.h"
#include "surface.h"
#include "wide_text.h"
#include "window_caption.h"
#include "window_face.h"

namespace {

constexpr const wchar_t* class_name = L"marutawari";
constexpr WORD icon_resource = 1;

// Where Windows itself will leave the cursor when asked to put it at `p`: on
// the nearest monitor, inside any clip rectangle a program has set.
POINT where_cursor_can_go(POINT p) {
  RECT bounds{};
  if (HMONITOR m = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST)) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(m, &info)) bounds = info.rcMonitor;
  }
  RECT clip{};
  if (GetClipCursor(&clip)) {
    bounds.left = std::max(bounds.left, clip.left);
    bounds.top = std::max(bounds.top, clip.top);
    bounds.right = std::min(bounds.right, clip.right);
    bounds.bottom = std::min(bounds.bottom, clip.bottom);
  }
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return p;
  return POINT{std::clamp(p.x, bounds.left, bounds.right - 1),
               std::clamp(p.y, bounds.top, bounds.bottom - 1)};
}

}  // namespace

std::unique_ptr<WindowsPlatform> WindowsPlatform::create(const Surface& surface,
                                                         std::string& error) {
  std::unique_ptr<WindowsPlatform> platform(new WindowsPlatform(surface));
  if (!platform->open_window(error)) return nullptr;
  return platform;
}

WindowsPlatform::WindowsPlatform(const Surface& surface) : surface_(surface), presenter_(surface) {}

WindowsPlatform::~WindowsPlatform() {
  if (window_) DestroyWindow(window_);
}

bool WindowsPlatform::open_window(std::string& error) {
  placement::become_dpi_aware();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  crosshair_ = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
  arrow_ = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &WindowsPlatform::window_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = nullptr;  // chosen on every WM_SETCURSOR
  window_class.lpszClassName = class_name;
  window_class.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(icon_resource), IMAGE_ICON, 32, 32, 0));
  window_class.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(icon_resource), IMAGE_ICON, 16, 16, 0));
  if (RegisterClassExW(&window_class) == 0) {
    error = "cannot open a window: the window class could not be registered";
    return false;
  }
  window_ = CreateWindowExW(placement::ex_style, class_name, to_wide(window_caption).c_str(),
                            placement::style, CW_USEDEFAULT, CW_USEDEFAULT, window_face::width,
                            window_face::height, nullptr, nullptr, instance, this);
  if (window_ == nullptr) {
    error = "cannot open a window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  placement::strip_system_menu(window_);

  // Sized and centred while still hidden, so it first shows in its place.
  dpi_ = placement::dpi_of(window_);
  const RECT monitor = placement::monitor_of(window_);
  // One screen pixel per game pixel per 96 dpi, as on Linux, with room for
  // the frame and caption the window has at that DPI.
  const RECT frame = placement::frame_at(window_, dpi_);
  const LONG room_w = monitor.right - monitor.left - frame.left - frame.right;
  const LONG room_h = monitor.bottom - monitor.top - frame.top - frame.bottom;
  scale_ =
      choose_scale(dpi_, window_face::width, window_face::height,
                   static_cast<int>(std::max(1L, room_w)), static_cast<int>(std::max(1L, room_h)));
  presenter_.set_scale(scale_);
  const int w = window_face::width * scale_, h = window_face::height * scale_;
  placed_ = placement::centred_client(monitor, w, h, frame);
  const RECT outer = placement::outer_for_client(placed_, w, h, dpi_);
  SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void WindowsPlatform::show_window() {
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  // A window manager (wine's X side) may still move it: wait, boundedly, for
  // its place to settle and put it back if it was moved. Releases meanwhile
  // are dropped (there is no title to click yet); a close request is kept.
  const std::int64_t give_up = clock_.now_us() + 300'000;
  std::int64_t quiet_since = clock_.now_us();
  for (;;) {
    MSG msg;
    bool any = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
      any = true;
    }
    const std::int64_t now = clock_.now_us();
    if (any) quiet_since = now;
    if (placement::client_origin(window_) != placed_) {
      put_back();
      quiet_since = now;
    } else if (now - quiet_since >= 20'000) {
      break;
    }
    if (now >= give_up) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  placed_yet_ = true;
  presenter_.present(window_, true);
}

void WindowsPlatform::put_back() {
  RECT outer{};
  if (!GetWindowRect(window_, &outer)) return;
  const PointXY client = placement::client_origin(window_);
  if (client == placed_) return;
  SetWindowPos(window_, nullptr, outer.left + (placed_.x - client.x),
               outer.top + (placed_.y - client.y), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowMetrics WindowsPlatform::window_metrics() {
  // The frame as Windows reports it, with the client area counted in game
  // pixels: the client's corner stays where it is on the screen.
  RECT outer{};
  GetWindowRect(window_, &outer);
  RECT client{};
  GetClientRect(window_, &client);
  WindowMetrics m;
  m.window_x = outer.left;
  m.window_y = outer.top;
  m.client_width = window_face::width;
  m.client_height = window_face::height;
  m.window_width = static_cast<int>(outer.right - outer.left) - (client.right - m.client_width);
  m.window_height = static_cast<int>(outer.bottom - outer.top) - (client.bottom - m.client_height);
  return m;
}

// The game counts screen positions in its own pixels: the client's corner is
// the same point in both, and each game pixel inside is scale x scale screen
// pixels.
PointXY WindowsPlatform::cursor() {
  POINT p{};
  GetCursorPos(&p);
  return ScreenScale{placed_, scale_}.to_game({static_cast<int>(p.x), static_cast<int>(p.y)});
}

void WindowsPlatform::move_cursor(PointXY game) {
  const PointXY screen = ScreenScale{placed_, scale_}.to_screen(game);
  const POINT expected = where_cursor_can_go(POINT{screen.x, screen.y});
  // Read back: a secure desktop, a remote session or another program's
  // capture can make a move silently not happen. Try once more, then say so.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SetCursorPos(screen.x, screen.y);
    POINT now{};
    if (GetCursorPos(&now) && now.x == expected.x && now.y == expected.y) return;
  }
  if (!warps_fail_) {
    warps_fail_ = true;
    error_line("the cursor could not be moved to (" + std::to_string(screen.x) + ", " +
               std::to_string(screen.y) + ")");
  }
}

// The first sound of a process waits while the system loads its audio
// driver and connects it (under wine about 25 ms more than later sounds):
// load it on a thread of its own when the first swing begins, 0.75 s before
// its first stroke, so that stroke's sound is as quick as the others.
void WindowsPlatform::swing_begins(const std::vector<std::string>& /*sound_files*/) {
  if (audio_loaded_) return;
  audio_loaded_ = true;
  const HANDLE loader = CreateThread(
      nullptr, 0, [](LPVOID) -> DWORD { return waveOutGetNumDevs(); }, nullptr, 0, nullptr);
  if (loader) CloseHandle(loader);
}

void WindowsPlatform::play_sound(const std::string& path) {
  std::wstring file = to_wide(path);
  std::replace(file.begin(), file.end(), L'/', L'\\');
  // Asynchronous: it never blocks a step, and a new sound cuts off the last.
  PlaySoundW(file.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

std::string WindowsPlatform::program_directory() { return module_directory(); }

std::uint64_t WindowsPlatform::clock_seed() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto wall = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return wall ^ static_cast<std::uint64_t>(clock_.now_us());
}

void WindowsPlatform::end() {
  // Nothing is saved; the window goes with the process.
  ExitProcess(0);
}
