/*
 * Measures and draws text by decoding it one code point at a time and advancing by each glyph's
 * width. Measuring and drawing skip CR and break at LF alike, and share one size and weight, so a
 * right-aligned single line ends where it was measured to end.
 */
#include "text_placement.h"

#include <algorithm>

#include "utf8.h"

int text_width(const Font& font, std::string_view text, int pixel_size, bool heavy) {
  int widest = 0, width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = next_code_point(text, pos);
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      widest = std::max(widest, width);
      width = 0;
      continue;
    }
    width += font.glyph(cp, pixel_size, heavy).advance;
  }
  // The last line has no LF to record it, so it is compared here.
  return std::max(widest, width);
}

void ex_print(Surface& surface, const Font& font, std::int16_t Ix, std::int16_t Iy,
              std::string_view Pst, Colour Cc, std::uint8_t Fs, std::int16_t Bf, std::uint8_t Al) {
  surface.fore_colour = Cc;
  surface.font_points = Fs;
  surface.bold = Bf != regular;
  const int px = pixels_for_points(Fs);
  const int w = text_width(font, Pst, px, surface.bold);
  // With Ix 200 and a width of 48, right-aligned text starts at 152.
  surface.text_position = {Al == right_aligned ? Ix - w : Ix, Iy};

  PointXY pen = surface.text_position;
  for (std::size_t pos = 0; pos < Pst.size();) {
    const char32_t cp = next_code_point(Pst, pos);
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      pen = {0, pen.y + px};
      continue;
    }
    const Glyph g = font.glyph(cp, px, surface.bold);
    for (int row = 0; row < g.height; ++row) {
      for (int col = 0; col < g.width; ++col) {
        if (g.ink(row, col)) surface.put_pixel(pen.x + g.left + col, pen.y + g.top + row, Cc);
      }
    }
    pen.x += g.advance;
  }
  // Leaves the position just after the last glyph's advance, not at the start.
  surface.text_position = pen;
}
