// The floor of start-up and of sleeping on a still screen: the least an SDL2
// program does to show a window the size of the game's with one frame in it,
// set up as the game sets up SDL (the X11 driver, no OpenGL, the C locale, no
// bus started).
// Used by benchmark.py; prints figures, judges none.
//
//   floor_first_frame   prints "name value" lines (the last: first_frame_ns)
//                       once the frame is sent, then sleeps on events until
//                       it is closed
#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

int main() {
  const std::int64_t entered = now_ns();
  setenv("LC_ALL", "C", 1);
  // As the game: no session bus is started where none runs.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const std::int64_t initialised = now_ns();
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 276, 232, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 192, 192, 192));
  SDL_UpdateWindowSurface(window);
  const std::int64_t presented = now_ns();
  std::printf("main_entered_ns %" PRId64 "\nvideo_initialised_ns %" PRId64
              "\nfirst_frame_ns %" PRId64 "\n",
              entered, initialised, presented);
  std::fflush(stdout);
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
  }
  SDL_Quit();
  return 0;
}
