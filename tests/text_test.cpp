#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "printed_texts.h"
#include "test_support.h"
#include "text_placement.h"
#include "utf8.h"

namespace {

void print(Surface& s, std::int16_t x, std::int16_t y, std::string_view text, Colour c,
           std::uint8_t points = 9, std::int16_t bold = 0, std::uint8_t align = 0) {
  ex_print(s, test_font(), x, y, text, c, points, bold, align);
}

TEST(Font, KeepsTheLayoutsMetrics) {
  for (const auto& [text, points, bold, width] : {std::tuple{">", 9, false, 6},
                                                  {"円", 9, false, 12},
                                                  {"（注）", 9, true, 36},
                                                  {"丸", 18, true, 24},
                                                  {"コン！", 24, true, 96}}) {
    EXPECT_EQ(text_width(test_font(), text, pixels_for_points(points), bold), width)
        << text << " at " << points << " points" << (bold ? ", bold" : "");
  }
}

// Text the game was not built to print draws nothing and takes no room,
// and the font says it was asked for.
TEST(Font, AGlyphTheTableLacksDrawsNothing) {
  const Font& font = test_font();
  const std::size_t lacked = font.lacked();
  for (const auto& [code_point, pixel_size, bold] :
       {std::tuple{U'\U0010FFFF', 12, false}, {U'丸', 32, false}, {U'A', 12, true}}) {
    EXPECT_FALSE(font.holds(code_point, pixel_size, bold));
    const Glyph g = font.glyph(code_point, pixel_size, bold);
    EXPECT_EQ(std::tie(g.advance, g.width, g.height), std::tuple(0, 0, 0));
  }
  EXPECT_EQ(font.lacked(), lacked + 3);
  Surface s;
  print(s, 10, 10, "\U0010FFFF", colours::white);
  EXPECT_TRUE(ink_box(s).empty());
}

TEST(TextPlacement, EveryPrintedTextStaysInsideItsLinesAndWidth) {
  // Ideographic commas and brackets at the large sizes are where a rounded
  // ascender would push ink below the line; bold strokes grow to the right.
  for (const PrintedText& t : printed_texts) {
    Surface s;
    const int px = pixels_for_points(t.points);
    print(s, 0, 50, t.text, colours::white, t.points, t.bold ? bold : regular);
    const int lines = t.text.find('\n') == std::string_view::npos ? 1 : 2;
    const InkBox box = ink_box(s);
    EXPECT_GE(box.top, 50) << t.text;
    EXPECT_LT(box.bottom, 50 + lines * px) << t.text;
    EXPECT_GE(box.left, 0) << t.text;
    EXPECT_LT(box.right, text_width(test_font(), t.text, px, t.bold)) << t.text;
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

TEST(TextPlacement, BoldTextRightAlignedEndsInItsLastCell) {
  // Bold thickens strokes one column to the right: these then reach their
  // last cell's last column, the one just left of Ix, and not beyond.
  for (const char* text : {"ん", "移動", "注"}) {
    Surface s;
    print(s, 255, 100, text, colours::light_red, 9, bold, right_aligned);
    EXPECT_EQ(ink_box(s).right, 254) << text;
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

// The table of printed texts is complete: a whole round with hits, misses
// and a result, and the title after it, ask for no glyph the game was not
// built with.
TEST(PrintedTexts, EveryScreenFindsEveryGlyphItPrints) {
  const std::size_t lacked = test_font().lacked();
  ScriptedPlatform platform;
  platform.metrics = test_window;
  Surface surface;
  Game game(platform, surface);
  Surface first_frame;
  platform.on_show = [&] { first_frame = surface; };
  game.on_load();
  // The window's first frame is the whole title.
  EXPECT_EQ(differences(first_frame, surface, 0, 0, 255, 211), "");
  EXPECT_FALSE(ink_box(first_frame).empty());

  platform.cursor_source = [&] {
    // A miss first, so the miss word and a negative amount are printed too.
    const PointXY at = platform.cursor_reads.size() == 1 ? PointXY{10, 10} : PointXY{180, 150};
    return PointXY{test_origin.x + at.x, test_origin.y + at.y};
  };
  game.on_release(MouseButton::left);
  ASSERT_EQ(game.record().scene, Scene::result);
  game.on_release(MouseButton::left);
  ASSERT_EQ(game.record().scene, Scene::title);
  EXPECT_EQ(test_font().lacked(), lacked);
}

// Every character of every printed text is in the table at its size and
// weight, with ink unless it is a space.
TEST(PrintedTexts, TheGameCarriesTheGlyphOfEveryPrintedCharacter) {
  for (const PrintedText& t : printed_texts) {
    const int pixel_size = pixels_for_points(t.points);
    for (std::size_t at = 0; at < t.text.size();) {
      const char32_t c = next_code_point(t.text, at);
      if (c == U'\r' || c == U'\n') continue;
      EXPECT_TRUE(test_font().holds(c, pixel_size, t.bold))
          << "U+" << std::hex << static_cast<unsigned>(c) << " of " << t.text;
      const Glyph g = test_font().glyph(c, pixel_size, t.bold);
      EXPECT_EQ(g.advance, pixel_size * (c < 0x80 ? 1 : 2) / 2) << t.text;
      bool inked = false;
      for (int row = 0; row < g.height; ++row) {
        for (int col = 0; col < g.width; ++col) inked = inked || g.ink(row, col);
      }
      EXPECT_EQ(inked, c != U' ' && c != U'\u3000') << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
