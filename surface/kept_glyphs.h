#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "font.h"

// A font's rasterised glyphs as bytes, so a later run can draw with them
// without opening the face or rasterising anything: rasterising the title's
// glyphs is most of what the game does before its first frame.

// Everything the font holds, its glyphs and its glyphs for lacking
// characters (so taken after the face is closed).
std::vector<std::uint8_t> encode_glyphs(const Font& font);
// The font those bytes describe, its face closed; null when they are not
// exactly what encode_glyphs() writes (truncated, damaged or of another
// format).
std::unique_ptr<Font> decode_glyphs(std::span<const std::uint8_t> bytes);
