// The floor of a round's costs: an SDL2 window the size of the game's,
// presented whole every 50 ms, waiting with SDL_WaitEventTimeout in between;
// set up as the game sets up SDL. Used by benchmark.py; judges nothing.
//
//   floor_frame_loop   prints "running" after the first frame, then presents
//                      until it is closed
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main() {
  setenv("LC_ALL", "C", 1);
  // As the game: no session bus is started where none runs.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 276, 232, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 192, 192, 192));
  SDL_UpdateWindowSurface(window);
  std::printf("running\n");
  std::fflush(stdout);
  Uint64 next = SDL_GetTicks64() + 50;
  for (;;) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= next) {
      SDL_UpdateWindowSurface(window);
      next += 50;
      continue;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(next - now)) && e.type == SDL_QUIT) break;
  }
  SDL_Quit();
  return 0;
}
