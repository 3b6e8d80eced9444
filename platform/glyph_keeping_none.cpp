#include "glyph_keeping.h"

// A platform that keeps nothing between runs rasterises at every start.
std::optional<std::vector<std::uint8_t>> kept_glyphs_for(const std::string& /*font_path*/) {
  return std::nullopt;
}

void keep_glyphs_for(const std::string& /*font_path*/, std::span<const std::uint8_t> /*glyphs*/) {}
