#include "x11_platform.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xext.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

#include "clock.h"
#include "display_check.h"
#include "sound_player.h"

namespace {

// The screen DISPLAY names (:0.1 is screen 1), read as Xlib reads it.
int screen_in_display_name() {
  char* host = nullptr;
  int display = 0, screen = 0;
  if (!xcb_parse_display(nullptr, &host, &display, &screen)) return 0;
  std::free(host);
  return screen;
}

}  // namespace

std::unique_ptr<X11Platform> X11Platform::create(const Surface& surface, std::string& error) {
  // Without this SDL swaps the window for an OpenGL one at the first frame,
  // which costs start-up time and tens of megabytes.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The game ends on these signals itself, at once; SDL would only queue a
  // quit event that nobody reads while it blocks.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL grabs the pointer at every press and lets it go at every release,
  // each with a round trip to the server: a flood of clicks then stalls the
  // game for seconds. The server's own implicit grab already sends a release
  // to the window that saw the press.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // SDL drops a press that comes within 10 ms of the window gaining the
  // focus: the click that focuses it, under a manager that focuses on click
  // (one just started, or after another window had the focus). Every click
  // on the game is meant for it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // With RandR SDL lists every screen of the server as a display, each at
  // (0, 0), and makes a window on the first one holding its position:
  // screen 0, wherever DISPLAY points. Without it SDL lists only the screen
  // DISPLAY names, as one display.
  if (screen_in_display_name() != 0) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  // A driver that shows no window would leave a game nobody can see or end;
  // any other has no X server to ask where the pointer and the window are.
  // Refused before SDL starts one: its Wayland driver prints lines of its
  // own, and crashes on a compositor without a seat.
  if (const auto refused = x11::refused_video_driver()) {
    error = "cannot open a window: " + *refused;
    return nullptr;
  }
  // A list the user set that names x11 among others (x11,wayland): x11 alone.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  // SDL and the libraries it loads ask for extensions the server may lack
  // (RandR on some servers) and handle their absence; Xlib's line about it
  // would only alarm.
  XSetExtensionErrorHandler([](Display*, const char*, const char*) { return 0; });
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window: " + x11::why_no_display(SDL_GetError());
    return nullptr;
  }
  // The X server's stamps on input events tell on which side of a deadline
  // they arrived.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // The audio system starts on a thread of its own; its device list is not needed.
  SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
  SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
  std::unique_ptr<X11Platform> platform(new X11Platform(surface));
  if (!platform->window_.open(error) || !platform->presenter_.open(error)) return nullptr;
  return platform;
}

X11Platform::X11Platform(const Surface& surface) : presenter_(surface, window_) {
  presenter_.set_overlay(&pointer_.overlay());
}

X11Platform::~X11Platform() {
  sound_.reset();
  SDL_Quit();
}

std::uint32_t X11Platform::tick() { return tick_at(monotonic_ns()); }

void X11Platform::show_window() {
  window_.show([this](const SDL_Event& e) { during_placement(e); });
  presenter_.present(true);  // the first frame: the title
  // After it: the pointer's first questions cost round trips.
  pointer_.start();
}

// The device opens only for the swing and away from the game's thread: an
// idle device wakes its thread all the time, and a sound server may take
// seconds.
void X11Platform::swing_begins(const std::vector<std::string>& sound_files) {
  if (!sound_) sound_ = std::make_unique<SoundPlayer>();
  sound_->prepare(sound_files);
  pointer_.swing(true, tick());
}

void X11Platform::swing_ends() {
  if (sound_) sound_->close_when_played_out();
  pointer_.swing(false, tick());
}

void X11Platform::play_sound(const std::string& path) {
  if (sound_) sound_->play(path);
}

std::string X11Platform::program_directory() {
  // SDL resolves the running executable through /proc, links followed.
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  // Without it (no /proc) the sounds stay silent rather than being read from
  // wherever the game was started.
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::uint64_t X11Platform::clock_seed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void X11Platform::end() {
  // Closing the audio device flushes one that writes to a file. SDL is shut
  // down only when no audio call is stuck in a sound server; nothing of the
  // game runs any more either way.
  pointer_.give_back();
  if (!sound_ || sound_->close_for_exit()) SDL_Quit();
  std::_Exit(0);
}
