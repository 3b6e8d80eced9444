#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// How one glyph sits in a table of glyphs drawn ahead of time: its cell, its
// ink's box and where that box's bits start in the table's bit string (rows
// top to bottom, each `width` bits, most significant bit first).
struct GlyphRecord {
  char32_t code_point;
  std::uint8_t pixel_size;
  bool bold;
  std::int8_t advance;
  std::int8_t left;  // ink's offset from the pen position
  std::int8_t top;   // ink's offset from the top of the line
  std::uint8_t width;
  std::uint8_t height;
  std::uint32_t first_bit;
};

// One glyph, monochrome, so a glyph printed over itself in another colour
// recolours it exactly.
struct Glyph {
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool ink(int row, int col) const {
    const std::size_t at = first_bit +
                           static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(col);
    return ((bits[at >> 3] >> (7 - (at & 7))) & 1) != 0;
  }

  const std::uint8_t* bits = nullptr;
  std::size_t first_bit = 0;
};

// The game's Japanese fixed-pitch face, as the glyphs it prints: a table drawn
// from the font file when the game is built, so the game carries no font and
// no rasteriser. The layouts rely on its metrics: half-width 6 px, full-width
// 12 px and a 12 px line at 9 points.
class Font {
 public:
  // `glyphs` sorted by code point, then pixel size, then weight.
  Font(std::span<const GlyphRecord> glyphs, std::span<const std::uint8_t> bits)
      : glyphs_(glyphs), bits_(bits) {}

  // A glyph the table lacks draws nothing and takes no room; the tests play
  // every screen to make sure none is ever asked for.
  Glyph glyph(char32_t code_point, int pixel_size, bool bold) const;
  bool holds(char32_t code_point, int pixel_size, bool bold) const;
  // How many times a glyph the table lacks was asked for.
  std::size_t lacked() const { return lacked_; }

 private:
  const GlyphRecord* find(char32_t code_point, int pixel_size, bool bold) const;
  std::span<const GlyphRecord> glyphs_;
  std::span<const std::uint8_t> bits_;
  mutable std::size_t lacked_ = 0;
};

// Windows-style points at 96 dpi: 9, 18 and 24 points are 12, 24 and 32 px.
constexpr int pixels_for_points(int points) { return (points * 4 + 1) / 3; }
