#pragma once

#include <cstdint>
#include <string_view>

#include "colour.h"
#include "font.h"
#include "surface.h"

// ex_print's flags, named: the weight Bf and the alignment Al.
inline constexpr std::int16_t regular = 0, bold = -1;
inline constexpr std::uint8_t left_aligned = 0, right_aligned = 1;

// Width in pixels of the widest line of `text`.
int text_width(const Font& font, std::string_view text, int pixel_size, bool heavy);

// Places one text: sets the fore colour, size and weight (which stay set),
// and draws `Pst` with its left edge at Ix, or its right edge at Ix when Al is
// 1. Only glyph pixels are painted. CR LF continues one line lower at x = 0.
void ex_print(Surface& surface, const Font& font, std::int16_t Ix, std::int16_t Iy,
              std::string_view Pst, Colour Cc, std::uint8_t Fs, std::int16_t Bf, std::uint8_t Al);
