#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "font_lookup.h"
#include "test_support.h"
#include "text_placement.h"

namespace {

void print(Surface& s, std::int16_t x, std::int16_t y, std::string_view text, Colour c,
           std::uint8_t points = 9, std::int16_t bold = 0, std::uint8_t align = 0) {
  ex_print(s, test_font(), x, y, text, c, points, bold, align);
}

TEST(Font, KeepsTheLayoutsMetrics) {
  EXPECT_EQ(test_font().layout_problem(), "");
  for (const auto& [text, points, width] :
       {std::tuple{">", 9, 6}, {"丸", 9, 12}, {">", 18, 12}, {"丸", 18, 24}, {"コ", 24, 32}}) {
    for (const bool bold : {false, true}) {
      EXPECT_EQ(text_width(test_font(), text, pixels_for_points(points), bold), width)
          << text << " at " << points << " points" << (bold ? ", bold" : "");
    }
  }
}

auto shape(const Glyph& g) { return std::tie(g.advance, g.left, g.top, g.width, g.height, g.bits); }

// After start-up the game closes the face: what was rasterised stays exactly
// as it was, and a glyph asked for later is the face's box for a character it
// lacks at a size and weight used before, or nothing at all, never a crash.
TEST(Font, AClosedFaceKeepsItsGlyphsAndDrawsLateOnesAsMissing) {
  std::string error;
  std::unique_ptr<Font> font = Font::open_file(find_font_file(error), error);
  ASSERT_TRUE(font) << error;
  const Glyph kept = font->glyph(U'丸', 12, false);
  const Glyph kept_bold = font->glyph(U'A', 32, true);
  const Glyph lacked = font->glyph(U'\U0010FFFF', 12, false);
  const Glyph lacked_bold = font->glyph(U'\U0010FFFF', 32, true);
  ASSERT_GT(lacked.advance, 0);
  const std::size_t rasterised = font->rasterised();

  font->close_face();
  font->close_face();
  EXPECT_EQ(shape(font->glyph(U'丸', 12, false)), shape(kept));
  EXPECT_EQ(shape(font->glyph(U'A', 32, true)), shape(kept_bold));
  EXPECT_EQ(shape(font->glyph(U'あ', 12, false)), shape(lacked));
  EXPECT_EQ(shape(font->glyph(U'B', 32, true)), shape(lacked_bold));
  const Glyph& unused_size = font->glyph(U'丸', 24, false);
  EXPECT_EQ(unused_size.advance, 0);
  EXPECT_TRUE(unused_size.bits.empty());
  EXPECT_EQ(font->rasterised(), rasterised);
  EXPECT_NE(font->layout_problem(), "");
}

TEST(TextPlacement, GlyphsStayInsideTheirLine) {
  // Commas and ideographic commas at the large sizes are where a rounded
  // ascender would push ink below the line.
  for (const int points : {9, 18, 24}) {
    Surface s;
    print(s, 0, 50, ",、。『』ぎゃク丸！", colours::white, static_cast<std::uint8_t>(points), -1);
    const InkBox box = ink_box(s);
    EXPECT_GE(box.top, 50) << points;
    EXPECT_LT(box.bottom, 50 + pixels_for_points(points)) << points;
  }
}

TEST(TextPlacement, OnlyAlignmentOneIsRight) {
  Surface reference;
  print(reference, 40, 20, "ABC", colours::white, 9, 0, 0);
  for (const int align : {0, 2, 3, 255}) {
    Surface s;
    print(s, 40, 20, "ABC", colours::white, 9, 0, static_cast<std::uint8_t>(align));
    EXPECT_EQ(differences(s, reference, 0, 0, 255, 211), "") << "Al " << int(align);
  }
}

TEST(TextPlacement, RightAlignedTextOfNHalfWidthCharactersStartsAtIxMinus6N) {
  for (const auto& [text, ix] :
       {std::pair{"7", 100}, {"-50", 109}, {"12345円", 109}, {"WM", 255}}) {
    Surface right, left;
    print(right, static_cast<std::int16_t>(ix), 30, text, colours::white, 9, 0, 1);
    const int w = text_width(test_font(), text, 12, false);
    print(left, static_cast<std::int16_t>(ix - w), 30, text, colours::white, 9, 0, 0);
    EXPECT_EQ(differences(right, left, 0, 0, 255, 211), "") << text;
  }
  EXPECT_EQ(text_width(test_font(), "-50", 12, false), 18);
}

TEST(TextPlacement, BoldTextRightAlignedAtTheLastColumnEndsThere) {
  // "─" and "W" ink their cells to the last column; bold thickens strokes one
  // column to the right, onto the surface's last column and not beyond.
  for (const char* text : {"ウィンドウ─", "W"}) {
    Surface bold, regular;
    print(bold, 255, 100, text, colours::light_red, 9, -1, 1);
    print(regular, 255, 100, text, colours::light_red, 9, 0, 1);
    EXPECT_EQ(ink_box(bold).right, 255) << text;
    EXPECT_EQ(ink_box(regular).right, 254) << text << ": regular text ends inside its box";
  }
}

TEST(TextPlacement, PrintingOverAGlyphInAnotherColourRecoloursItExactly) {
  Surface s;
  print(s, 12, 199, ">", colours::grey);
  print(s, 12, 199, ">", colours::light_yellow);
  int yellow = 0;
  for (int y = 199; y < 211; ++y) {
    for (int x = 12; x < 18; ++x) {
      EXPECT_TRUE(s.pixel(x, y) == colours::black || s.pixel(x, y) == colours::light_yellow)
          << x << ", " << y;
      yellow += s.pixel(x, y) == colours::light_yellow;
    }
  }
  EXPECT_GT(yellow, 5);
}

TEST(TextPlacement, CrLfContinuesOneLineLowerAtTheLeftEdge) {
  Surface both, apart;
  print(both, 50, 20, "ころぽ\r\nランド", colours::light_green);
  print(apart, 50, 20, "ころぽ", colours::light_green);
  print(apart, 0, 32, "ランド", colours::light_green);
  EXPECT_EQ(differences(both, apart, 0, 0, 255, 211), "");
}

TEST(TextPlacement, SizeAndWeightStaySetAndTextIsTransparent) {
  Surface s;
  s.filled_box({0, 0}, {255, 211}, colours::bark_brown);
  print(s, 0, 64, "コン！", colours::white, 24, -1);
  EXPECT_EQ(s.font_points, 24);
  EXPECT_TRUE(s.bold);
  EXPECT_EQ(s.fore_colour, colours::white);
  EXPECT_EQ(s.pixel(0, 63), colours::bark_brown);
  EXPECT_EQ(s.pixel(95, 95), colours::bark_brown) << "the background shows between glyphs";
}

}  // namespace

namespace {

// The start-up list of printed texts is complete: after start-up, a whole
// round with hits, misses and a result, and the title after it, need no glyph
// the game had not rasterised already.
TEST(PrintedTexts, StartUpRasterisesEveryGlyphTheScreensPrint) {
  std::string error;
  const std::string path = find_font_file(error);
  ASSERT_FALSE(path.empty()) << error;
  std::unique_ptr<Font> font = Font::open_file(path, error);
  ASSERT_TRUE(font) << error;
  ScriptedPlatform platform;
  platform.metrics = test_window;
  Surface surface;
  Game game(platform, surface, *font);
  game.on_load();
  const std::size_t after_start = font->rasterised();

  platform.cursor_source = [&] {
    // A miss first, so the miss word and a negative amount are printed too.
    const PointXY at = platform.cursor_reads.size() == 1 ? PointXY{10, 10} : PointXY{180, 150};
    return PointXY{test_origin.x + at.x, test_origin.y + at.y};
  };
  game.on_release(MouseButton::left);
  ASSERT_EQ(game.record().scene, Scene::result);
  game.on_release(MouseButton::left);
  ASSERT_EQ(game.record().scene, Scene::title);
  EXPECT_EQ(font->rasterised(), after_start);
}

// The window's first frame is the whole title, drawn with its own glyphs
// only; everything else is rasterised after it, still inside start-up.
TEST(PrintedTexts, TheTitleIsTheFirstFrameAndWaitsOnlyForItsOwnGlyphs) {
  std::string error;
  std::unique_ptr<Font> font = Font::open_file(find_font_file(error), error);
  ASSERT_TRUE(font) << error;
  ScriptedPlatform platform;
  platform.metrics = test_window;
  Surface surface;
  Game game(platform, surface, *font);
  Surface first_frame;
  std::size_t glyphs_before_frame = 0;
  platform.on_show = [&] {
    first_frame = surface;
    glyphs_before_frame = font->rasterised();
  };
  game.on_load();
  EXPECT_EQ(differences(first_frame, surface, 0, 0, 255, 211), "");
  EXPECT_FALSE(ink_box(first_frame).empty());
  EXPECT_GT(glyphs_before_frame, 0u);
  EXPECT_LT(glyphs_before_frame * 2, font->rasterised()) << "the title needs a few glyphs only";
}

}  // namespace
