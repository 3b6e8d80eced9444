#pragma once

#include <array>
#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

// Converts the game's colours (XBGR8888) into 32-bit pixels of any layout of
// red, green and blue fields, through one table per channel. A field of 8
// bits gets the colour's own value; a wider one (deep colour, 10 bits) the
// smallest value at or above the colour's exact place on its scale, which
// every usual way of narrowing it again (a shift, a truncating or a rounding
// rescale) turns back into the same 8-bit value.
class PixelConversion {
 public:
  PixelConversion(unsigned long red_mask, unsigned long green_mask, unsigned long blue_mask);

  // Writes `from` of `source`, each pixel as a scale x scale square, into
  // `pixels` (rows of `pitch` bytes) with its corner at pixel (x, y) / scale.
  void convert(const SDL_Surface& source, const SDL_Rect& from, void* pixels, int pitch, int x,
               int y, int scale) const;

 private:
  std::array<std::uint32_t, 256> red_, green_, blue_;
  // Where each channel's byte goes when every field is 8 bits wide (the
  // usual 24-bit displays): then a few shifts convert, which the compiler
  // turns into vector code.
  bool byte_fields_ = false;
  int red_shift_ = 0, green_shift_ = 0, blue_shift_ = 0;
};
