#pragma once

#include <cstdint>
#include <vector>

#include "colour.h"

class CursorOverlay;
class Surface;
class WindowPlacement;
struct SDL_Surface;

// Brings the window up to date with the play surface: the client area (face,
// sunken edge and surface) is composed in the game's colours and SDL converts
// and scales it into the window.
class Presenter {
 public:
  Presenter(const Surface& surface, WindowPlacement& window);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Skips the work when nothing was drawn since the last time, unless forced
  // (the window system lost the window's pixels).
  void present(bool force);
  // Drawn over every presented image; its changes alone present again.
  void set_overlay(CursorOverlay* overlay) { overlay_ = overlay; }

 private:
  const Surface& surface_;
  WindowPlacement& window_;
  std::vector<Colour> client_image_;
  SDL_Surface* client_ = nullptr;  // wraps client_image_
  CursorOverlay* overlay_ = nullptr;
  std::uint64_t presented_version_ = ~std::uint64_t{0};
};
