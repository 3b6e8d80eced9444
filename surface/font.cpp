/*
 * Finds glyphs by binary search in a sorted table and hands them out as views into the shared bit
 * string, which must outlive them.
 */
#include "font.h"

#include <algorithm>
#include <tuple>

namespace {

// Must compare in the table's sort order, or the search misses glyphs that are there.
auto order(char32_t code_point, int pixel_size, bool bold) {
  return std::tuple{code_point, pixel_size, bold};
}

auto order(const GlyphRecord& g) { return order(g.code_point, g.pixel_size, g.bold); }

}  // namespace

const GlyphRecord* Font::find(char32_t code_point, int pixel_size, bool bold) const {
  const auto wanted = order(code_point, pixel_size, bold);
  const auto it =
      std::lower_bound(glyphs_.begin(), glyphs_.end(), wanted,
                       [](const GlyphRecord& g, const auto& w) { return order(g) < w; });
  return it != glyphs_.end() && order(*it) == wanted ? &*it : nullptr;
}

bool Font::holds(char32_t code_point, int pixel_size, bool bold) const {
  return find(code_point, pixel_size, bold) != nullptr;
}

Glyph Font::glyph(char32_t code_point, int pixel_size, bool bold) const {
  const GlyphRecord* g = find(code_point, pixel_size, bold);
  if (g == nullptr) {
    // Counts failed requests to draw; asking through holds() leaves the count alone.
    ++lacked_;
    return {};
  }
  return {g->advance, g->left, g->top, g->width, g->height, bits_.data(), g->first_bit};
}
