#pragma once

#include <array>
#include <memory>
#include <string>

#include "colour.h"
#include "window_face.h"

class CursorOverlay;
class Surface;
class GameWindow;
class WindowPixels;
struct SDL_Surface;

// Brings the window up to date with the play surface. The face round the
// surface (light grey, with its sunken edge) is drawn once and again only
// when the window system lost the window's pixels; otherwise only the box of
// surface pixels drawn since the last frame is converted and sent.
class Presenter {
 public:
  Presenter(const Surface& surface, GameWindow& window);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Finds how to show pixels on the window's display; false, with a sentence
  // for the user, when the display's format has no conversion.
  bool open(std::string& error);

  // Sends what was drawn since the last time, nothing when nothing was. With
  // `whole` (the window system lost the window's pixels) all of the client
  // area is drawn and sent again.
  void present(bool whole);
  // Drawn over every presented image; its changes alone present again.
  void set_overlay(CursorOverlay* overlay) { overlay_ = overlay; }

 private:
  void draw_whole();

  const Surface& surface_;
  GameWindow& window_;
  // The face is drawn a few rows at a time, so no copy of the whole client
  // area is ever kept.
  static constexpr int face_rows = 8;
  std::array<Colour, std::size_t{window_face::width} * face_rows> face_rows_{};
  SDL_Surface* surface_image_ = nullptr;    // wraps the surface's pixels
  SDL_Surface* face_rows_image_ = nullptr;  // wraps face_rows_
  std::unique_ptr<WindowPixels> pixels_;
  bool drawn_ = false;
  CursorOverlay* overlay_ = nullptr;
};
