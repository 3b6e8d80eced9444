/*
 * Walks every printed text, either to load its glyphs or to check for them.
 */
#include "glyph_preparation.h"

#include "font.h"
#include "printed_texts.h"
#include "text_placement.h"
#include "utf8.h"

void prepare_all_glyphs(Font& font) {
  for (const PrintedText& t : printed_texts) {
    // The width is discarded; measuring is what loads the glyphs.
    text_width(font, t.text, pixels_for_points(t.points), t.bold);
  }
}

bool holds_every_printed_glyph(const Font& font) {
  for (const PrintedText& t : printed_texts) {
    for (std::size_t at = 0; at < t.text.size();) {
      const char32_t c = next_code_point(t.text, at);
      // Line breaks need no glyph, so they are skipped.
      if (c != U'\r' && c != U'\n' && !font.holds(c, pixels_for_points(t.points), t.bold)) {
        return false;
      }
    }
  }
  return true;
}
