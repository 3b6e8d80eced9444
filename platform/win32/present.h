#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "colour.h"

class Surface;

// The client area as the player sees it: our own face, sunken edge and the
// surface, painted as one image so no system colour or control is involved.
class Presenter {
 public:
  explicit Presenter(const Surface& surface);

  void set_scale(int scale);
  // Paints the client area if the surface changed since the last paint, or
  // always when `force` is set (an expose).
  void present(HWND window, bool force);
  // Paints on a device context the caller holds (WM_PAINT).
  void paint(HDC dc);

 private:
  // Takes the surface's changes: whether the image must be composed again.
  bool stale();
  void compose();

  const Surface& surface_;
  int scale_ = 1;
  bool composed_ = false;             // the image shows the surface as it is
  std::vector<Colour> client_;        // game pixels, row by row
  std::vector<std::uint32_t> image_;  // screen pixels, 0x00RRGGBB, top row first
};
