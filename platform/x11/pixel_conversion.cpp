/*
 * Converts 0x00BBGGRR pixels to a 32-bit layout given by three channel masks, enlarging them by a
 * whole factor. The constructor works out tables and shifts once; convert then looks up and
 * combines the channels, or only shifts them when every field is eight bits wide and the scale is
 * 1.
 */
#include "pixel_conversion.h"

#include <SDL.h>

#include <bit>
#include <cstddef>
#include <cstring>

namespace {

std::array<std::uint32_t, 256> channel_table(unsigned long mask) {
  std::array<std::uint32_t, 256> table{};
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const std::uint64_t full = (std::uint64_t{1} << bits) - 1;
  for (std::uint64_t c = 0; c < 256; ++c) {
    // Fields under 8 bits round to nearest, wider ones round up, and 0 and 255 reach the field's
    // ends either way. For c = 128, 5 bits give 4095 / 255 = 16 and 10 bits give 131198 / 255 =
    // 514; 8 bits give c itself.
    const std::uint64_t v = bits >= 8 ? (c * full + 254) / 255 : (c * full + 127) / 255;
    table[c] = static_cast<std::uint32_t>(v << shift);
  }
  return table;
}

}  // namespace

PixelConversion::PixelConversion(unsigned long red_mask, unsigned long green_mask,
                                 unsigned long blue_mask)
    : red_(channel_table(red_mask)),
      green_(channel_table(green_mask)),
      blue_(channel_table(blue_mask)),
      byte_fields_(std::popcount(red_mask) == 8 && std::popcount(green_mask) == 8 &&
                   std::popcount(blue_mask) == 8),
      red_shift_(std::countr_zero(red_mask)),
      green_shift_(std::countr_zero(green_mask)),
      blue_shift_(std::countr_zero(blue_mask)) {}

// x and y count unscaled pixels, as `from` does. Nothing is clipped here: both areas must lie
// inside their buffers.
void PixelConversion::convert(const SDL_Surface& source, const SDL_Rect& from, void* pixels,
                              int pitch, int x, int y, int scale) const {
  const auto* in_bytes = static_cast<const std::uint8_t*>(source.pixels);
  auto* out_bytes = static_cast<std::uint8_t*>(pixels);
  // pitch counts bytes and x pixels, so the row is added before the cast and the column after it.
  const auto out_row = [&](int row) {
    return reinterpret_cast<std::uint32_t*>(out_bytes + static_cast<std::ptrdiff_t>(row) * pitch) +
           static_cast<std::ptrdiff_t>(x) * scale;
  };
  const auto row_bytes =
      static_cast<std::size_t>(from.w) * static_cast<std::size_t>(scale) * sizeof(std::uint32_t);
  for (int i = 0; i < from.h; ++i) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(
                         in_bytes + static_cast<std::ptrdiff_t>(from.y + i) * source.pitch) +
                     from.x;
    const int top = (y + i) * scale;
    std::uint32_t* out = out_row(top);
    if (byte_fields_ && scale == 1) {
      const int rs = red_shift_, gs = green_shift_, bs = blue_shift_;
      for (int j = 0; j < from.w; ++j) {
        const std::uint32_t c = in[j];
        out[j] = ((c & 0xFF) << rs) | (((c >> 8) & 0xFF) << gs) | (((c >> 16) & 0xFF) << bs);
      }
      continue;
    }
    for (int j = 0; j < from.w; ++j) {
      const std::uint32_t c = in[j];  // 0x00BBGGRR
      const std::uint32_t v = red_[c & 0xFF] | green_[(c >> 8) & 0xFF] | blue_[(c >> 16) & 0xFF];
      for (int k = 0; k < scale; ++k) *out++ = v;
    }
    // out has moved past the row by now, so the copies start from out_row(top).
    for (int k = 1; k < scale; ++k) std::memcpy(out_row(top + k), out_row(top), row_bytes);
  }
}
