/*
 * Turns the surface into a scaled image held in memory and copies it to the window. Both present
 * and paint ask stale first, but only paint composes, so repainting an unchanged surface just
 * copies the same image again.
 */
#include "present.h"

#include "surface.h"
#include "window_face.h"

Presenter::Presenter(const Surface& surface)
    : surface_(surface),
      client_(static_cast<std::size_t>(window_face::width) * window_face::height) {
  set_scale(1);
}

void Presenter::set_scale(int scale) {
  scale_ = scale > 0 ? scale : 1;
  image_.assign(static_cast<std::size_t>(window_face::width * scale_) *
                    static_cast<std::size_t>(window_face::height * scale_),
                0);
  composed_ = false;
}

bool Presenter::stale() {
  // Taking the changes uses them up, so composed_ remembers them: after present has asked, paint
  // asks again and must still hear that the image is old.
  if (!surface_.take_changes().box.empty()) composed_ = false;
  return !composed_;
}

void Presenter::compose() {
  composed_ = true;
  window_face::compose(surface_, client_);
  const int w = window_face::width * scale_;
  for (int y = 0; y < window_face::height; ++y) {
    std::uint32_t* row = image_.data() + static_cast<std::ptrdiff_t>(y) * scale_ * w;
    for (int x = 0; x < window_face::width; ++x) {
      const Colour c = client_[static_cast<std::size_t>(y * window_face::width + x)];
      const std::uint32_t device = (red_of(c) << 16) | (green_of(c) << 8) | blue_of(c);
      // At scale 2, game pixel x = 3 fills row[6] and row[7]; the finished row is then copied once
      // below itself.
      for (int s = 0; s < scale_; ++s) row[x * scale_ + s] = device;
    }
    // Whole-number scale: each game pixel is a square of equal screen pixels.
    for (int s = 1; s < scale_; ++s) {
      std::copy(row, row + w, row + static_cast<std::ptrdiff_t>(s) * w);
    }
  }
}

void Presenter::present(HWND window, bool force) {
  if (!stale() && !force) return;
  // Without a device context nothing is composed, so a pending change stays pending for the next
  // call.
  if (HDC dc = GetDC(window)) {
    paint(dc);
    ReleaseDC(window, dc);
  }
}

void Presenter::paint(HDC dc) {
  if (stale()) compose();
  const int w = window_face::width * scale_, h = window_face::height * scale_;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                    static_cast<UINT>(h), image_.data(), &info, DIB_RGB_COLORS);
}
