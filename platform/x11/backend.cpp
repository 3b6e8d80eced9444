#include "backend.h"

#include <SDL.h>

#include <cstdio>

#include "x11_platform.h"

std::unique_ptr<Platform> open_platform(const Surface& surface, std::string& error) {
  return X11Platform::create(surface, error);
}

void report_start_failure(const std::string& message, bool show_box) {
  std::fprintf(stderr, "marutawari: %s\n", message.c_str());
  if (show_box) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "marutawari", message.c_str(), nullptr);
  }
}
