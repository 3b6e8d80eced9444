#include "kept_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "font.h"
#include "font_lookup.h"
#include "game.h"
#include "glyph_preparation.h"
#include "scripted_platform.h"
#include "surface.h"
#include "test_support.h"
#include "text_placement.h"

namespace {

// A font as start-up leaves it: every printed glyph rasterised, the face closed.
std::unique_ptr<Font> loaded_font() {
  std::string error;
  std::unique_ptr<Font> font = Font::open_file(find_font_file(error), error);
  if (!font) return nullptr;
  prepare_all_glyphs(*font);
  font->close_face();
  return font;
}

// The title and a result line, drawn as the game draws them.
Surface drawn_with(Font& font) {
  ScriptedPlatform platform;
  platform.metrics = test_window;
  Surface surface;
  Game game(platform, surface, font);
  game.on_load();
  ex_print(surface, font, 0, 120, "査定　－２３４５円", colours::white, 9, regular, left_aligned);
  ex_print(surface, font, 0, 150, "丸太", colours::white, 24, bold, left_aligned);
  return surface;
}

TEST(KeptGlyphs, DrawEveryScreenAsTheFaceDid) {
  std::unique_ptr<Font> font = loaded_font();
  ASSERT_TRUE(font);
  const std::vector<std::uint8_t> bytes = encode_glyphs(*font);
  std::unique_ptr<Font> kept = decode_glyphs(bytes);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(holds_every_printed_glyph(*kept));
  EXPECT_EQ(kept->rasterised(), font->rasterised());
  EXPECT_EQ(encode_glyphs(*kept), bytes) << "kept again, they are the same bytes";
  EXPECT_EQ(differences(drawn_with(*font), drawn_with(*kept), 0, 0, 255, 211), "");
  // A character no screen prints, at a size in use: the face's box for
  // lacking characters, as the closed face draws it.
  const Glyph& lacking = kept->glyph(U'龍', 12, false);
  EXPECT_EQ(lacking.bits, font->glyph(U'龍', 12, false).bits);
  EXPECT_FALSE(lacking.bits.empty());
}

TEST(KeptGlyphs, AFontWithoutEveryPrintedGlyphIsNotEnough) {
  std::string error;
  std::unique_ptr<Font> font = Font::open_file(find_font_file(error), error);
  ASSERT_TRUE(font) << error;
  text_width(*font, "丸太", 24, true);  // only a few
  font->close_face();
  std::unique_ptr<Font> kept = decode_glyphs(encode_glyphs(*font));
  ASSERT_TRUE(kept);
  EXPECT_FALSE(holds_every_printed_glyph(*kept));
}

TEST(KeptGlyphs, DamagedBytesAreRefusedWhole) {
  std::unique_ptr<Font> font = loaded_font();
  ASSERT_TRUE(font);
  const std::vector<std::uint8_t> bytes = encode_glyphs(*font);
  // Cut anywhere, the bytes describe no font.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    ASSERT_FALSE(decode_glyphs(std::span(bytes).first(size))) << "cut at " << size;
  }
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const std::size_t counts =
      static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), '\n') - bytes.begin()) + 1;
  const std::size_t first_glyph = counts + 4;
  for (const Case& c :
       {Case{"another format", 18, '2'}, Case{"another rasteriser", counts - 2, '~'},
        Case{"more glyphs than any font of ours", counts + 3, 0xFF},
        Case{"a glyph of size 0", first_glyph, 0},
        Case{"a glyph wider than there are bytes", first_glyph + 14, 0xFF}}) {
    std::vector<std::uint8_t> damaged = bytes;
    if (c.what == std::string_view("a glyph of size 0")) {
      damaged[first_glyph] = 0;  // the key's low bits: size and weight
      damaged[first_glyph + 1] = 0;
    } else {
      damaged[c.at] = c.value;
    }
    EXPECT_FALSE(decode_glyphs(damaged)) << c.what;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(decode_glyphs(longer)) << "a byte after the end";
}

}  // namespace
