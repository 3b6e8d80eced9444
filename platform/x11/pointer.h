#pragma once

#include "point_xy.h"

class WindowPlacement;
struct SDL_Cursor;

// The mouse pointer: where it is and where the game puts it, in game pixels,
// and its shape (a crosshair over the play surface, an arrow elsewhere).
class Pointer {
 public:
  explicit Pointer(WindowPlacement& window);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  PointXY read();
  void warp(PointXY game);
  // For a pointer at (window_x, window_y) in the window's screen pixels.
  void update_shape(int window_x, int window_y);
  // The same for wherever the pointer is now.
  void update_shape();

 private:
  WindowPlacement& window_;
  SDL_Cursor* crosshair_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
};
