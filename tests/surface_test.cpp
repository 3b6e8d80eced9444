/*
 * Tests the drawing surface by reading back single pixels, whole images and the record of what
 * changed. Shapes are drawn in XOR over a busy image, where a second drawing must undo the first,
 * and in the normal mode, where fills, outlines and clipping are checked at their edge pixels. The
 * later tests cover the sunken edge that surrounds the surface in the window, and the changed box
 * and row spans that each take_changes() call hands over and resets.
 */
#include "surface.h"

#include <gtest/gtest.h>

#include <array>

#include "test_support.h"
#include "window_face.h"

namespace {

// A busy background: white lines across the surface and a colour gradient, so
// that XOR mistakes show wherever a shape crosses something already drawn.
Surface busy_surface() {
  Surface s;
  // Red holds x and green holds y, so no two pixels of the gradient share a colour and a misplaced
  // pixel can't go unnoticed.
  for (int y = 0; y < Surface::height; ++y) {
    for (int x = 0; x < Surface::width; ++x)
      s.put_pixel(x, y, rgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
  }
  // The lines must come after the gradient, which writes every pixel and would cover them.
  s.line({0, 100}, {255, 100}, colours::white);
  s.line({128, 0}, {128, 211}, colours::white);
  s.line({0, 0}, {211, 211}, colours::white);
  return s;
}

TEST(Surface, LinesDrawnTwiceInXorRestoreTheImageInEveryDirection) {
  const std::array<std::pair<PointXY, PointXY>, 10> lines = {{
      {{128, 100}, {200, 100}},
      {{128, 100}, {50, 100}},
      {{128, 100}, {128, 10}},
      {{128, 100}, {128, 200}},
      {{128, 100}, {190, 130}},
      {{128, 100}, {100, 20}},
      {{128, 100}, {20, 190}},
      {{128, 100}, {240, 5}},
      {{-30, -10}, {300, 250}},
      {{111, 139}, {159, 139}},
  }};
  const Surface before = busy_surface();
  for (const auto& [a, b] : lines) {
    Surface s = before;
    s.draw_mode = DrawMode::xor_pen;
    s.line(a, b, colours::bright_white);
    // Without this check a line() that did nothing would pass, since the image would trivially be
    // restored.
    EXPECT_NE(differences(s, before, 0, 0, 255, 211), "") << "the line drew nothing";
    s.line(a, b, colours::bright_white);
    EXPECT_EQ(differences(s, before, 0, 0, 255, 211), "")
        << "line (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
  }
}

TEST(Surface, EveryShapeDrawnTwiceInXorRestoresTheImage) {
  const Surface before = busy_surface();
  const std::array<PointXY, 3> crown = {{{128, 1}, {136, 64}, {120, 64}}};
  // The star's edges cross each other, which tests the fill of a polygon that overlaps itself.
  const std::array<PointXY, 5> star = {{{50, 10}, {80, 90}, {10, 40}, {90, 40}, {20, 90}}};
  for (const FillStyle style : {FillStyle::transparent, FillStyle::solid}) {
    const auto draw = [&](Surface& s, int shape) {
      s.fill_style = style;
      s.fill_colour = colours::light_green;
      s.fore_colour = colours::light_red;
      switch (shape) {
        case 0: s.filled_box({20, 30}, {140, 120}, colours::ochre); break;
        case 1: s.circle({127, 115}, 16, colours::white); break;
        case 2: s.circle({119, 0}, 20, colours::light_green); break;
        case 3: s.polygon(crown); break;
        // The centre is on the top row, so the upper half of this circle is clipped.
        case 4: s.polygon(star); break;
        case 5: s.circle({128, 100}, 0, colours::white); break;
      }
    };
    for (int shape = 0; shape < 6; ++shape) {
      Surface s = before;
      // Both drawings need the XOR mode, so it is set once before them; draw() sets just the fill
      // style and the colours.
      s.draw_mode = DrawMode::xor_pen;
      draw(s, shape);
      draw(s, shape);
      EXPECT_EQ(differences(s, before, 0, 0, 255, 211), "")
          << "shape " << shape << (style == FillStyle::solid ? " solid" : " transparent");
    }
  }
}

TEST(Surface, FilledBoxIsFilledWhileCircleIsOnlyAnOutlineUnlessSolid) {
  Surface s;
  ASSERT_EQ(s.fill_style, FillStyle::transparent);
  s.filled_box({167, 0}, {198, 195}, colours::bark_brown);
  // Both corners belong to the box: columns 167 to 198 and rows 0 to 195 are painted, and the
  // black pixels checked below are the first ones outside.
  for (const PointXY p : {PointXY{167, 0}, {198, 195}, {180, 100}}) {
    EXPECT_EQ(s.pixel(p.x, p.y), colours::bark_brown) << p.x << ", " << p.y;
  }
  EXPECT_EQ(s.pixel(166, 100), colours::black);
  EXPECT_EQ(s.pixel(199, 100), colours::black);
  EXPECT_EQ(s.pixel(180, 196), colours::black);

  s.circle({60, 60}, 16, colours::white);
  EXPECT_EQ(s.pixel(76, 60), colours::white);
  EXPECT_EQ(s.pixel(60, 44), colours::white);
  EXPECT_EQ(s.pixel(60, 60), colours::black) << "a transparent circle is hollow";

  s.fill_style = FillStyle::solid;
  s.fill_colour = colours::light_green;
  s.circle({60, 150}, 20, colours::white);
  EXPECT_EQ(s.pixel(60, 150), colours::light_green);
  // With centre x 60 and radius 20 the outline is at 80 in the colour passed in, the fill ends at
  // 79 in fill_colour, and 81 is untouched.
  EXPECT_EQ(s.pixel(79, 150), colours::light_green);
  EXPECT_EQ(s.pixel(80, 150), colours::white);
  EXPECT_EQ(s.pixel(81, 150), colours::black);
}

TEST(Surface, PolygonFillsInsideAndOutlinesInTheForeColour) {
  Surface s;
  s.fill_style = FillStyle::solid;
  s.fill_colour = colours::light_green;
  s.fore_colour = colours::light_red;
  const std::array<PointXY, 3> crown = {{{128, 1}, {136, 64}, {120, 64}}};
  s.polygon(crown);
  EXPECT_EQ(s.pixel(128, 1), colours::light_red);
  EXPECT_EQ(s.pixel(136, 64), colours::light_red);
  // The base runs along row 64 from x 120 to 136. Its middle has the outline colour, so the
  // outline wins over the fill where they meet.
  EXPECT_EQ(s.pixel(128, 64), colours::light_red);
  EXPECT_EQ(s.pixel(128, 40), colours::light_green);
  EXPECT_EQ(s.pixel(137, 64), colours::black);
  EXPECT_EQ(s.pixel(128, 65), colours::black);
}

TEST(Surface, DrawingOffTheSurfaceIsClipped) {
  Surface s;
  // The line stops one pixel short of the corner (0, 0), and the circle reaches no further right
  // than x -80, so nothing may appear.
  s.line({-500, -500}, {-1, -1}, colours::white);
  s.filled_box({300, 300}, {400, 400}, colours::white);
  s.circle({-100, 50}, 20, colours::white);
  EXPECT_TRUE(ink_box(s).empty());
  s.filled_box({250, 205}, {400, 400}, colours::white);
  const InkBox box = ink_box(s);
  EXPECT_EQ(box.left, 250);
  EXPECT_EQ(box.right, 255);
  EXPECT_EQ(box.bottom, 211);
}

TEST(WindowFace, SurfaceSitsInASunkenEdgeOnALightGreyFace) {
  Surface s;
  s.put_pixel(0, 0, colours::white);
  s.put_pixel(255, 211, colours::light_red);
  using namespace window_face;
  // The surface starts 10 pixels into the client area, so its last pixel (255, 211) is at (265,
  // 221). The edge takes two pixels on each side, 8 and 9 before it and 266 and 267 after it, with
  // the plain face beyond.
  EXPECT_EQ(client_pixel(s, 10, 10), colours::white) << "the first drawable pixel";
  EXPECT_EQ(client_pixel(s, 265, 221), colours::light_red) << "the last drawable pixel";
  EXPECT_EQ(client_pixel(s, 0, 0), face);
  EXPECT_EQ(client_pixel(s, 7, 100), face);
  EXPECT_EQ(client_pixel(s, 8, 100), outer_shadow);
  EXPECT_EQ(client_pixel(s, 9, 100), inner_shadow);
  EXPECT_EQ(client_pixel(s, 100, 8), outer_shadow);
  EXPECT_EQ(client_pixel(s, 267, 100), outer_light);
  EXPECT_EQ(client_pixel(s, 266, 100), inner_light);
  EXPECT_EQ(client_pixel(s, 100, 223), outer_light);
  EXPECT_EQ(client_pixel(s, 268, 100), face);
  EXPECT_TRUE(over_surface(10, 10));
  EXPECT_FALSE(over_surface(9, 10));
  EXPECT_FALSE(over_surface(266, 100));
  EXPECT_FALSE(over_surface(100, 222));
}

// What a presenter sends: the box round every pixel written since it last
// looked, clipped to the surface, and nothing when nothing was drawn.
TEST(Surface, KeepsTheBoxOfPixelsWrittenSinceItWasLastTaken) {
  Surface s;
  EXPECT_EQ(s.take_changes().box, (PixelBox{0, 0, Surface::width - 1, Surface::height - 1}))
      << "a new surface is new everywhere";
  // Taking the changes also resets them, so a second call with no drawing in between finds
  // nothing.
  EXPECT_TRUE(s.take_changes().box.empty());

  s.line({30, 40}, {12, 90}, colours::white);
  s.put_pixel(50, 20, colours::white);
  s.put_pixel(12, 20, colours::white);
  const Surface::Changes changes = s.take_changes();
  EXPECT_EQ(changes.box, (PixelBox{12, 20, 50, 90}));
  // A span runs from the leftmost to the rightmost pixel written in its row. Two single pixels at
  // 12 and 50 therefore give 12 to 50, including the untouched ones between them.
  EXPECT_EQ(changes.rows[20], (RowSpan{12, 50})) << "only what each row had written";
  EXPECT_EQ(changes.rows[40], (RowSpan{30, 30}));
  EXPECT_EQ(changes.rows[90], (RowSpan{12, 12}));
  EXPECT_TRUE(changes.rows[30].width() <= 2);
  EXPECT_TRUE(changes.rows[19].empty());
  EXPECT_TRUE(s.take_changes().box.empty());

  s.filled_box({-20, 200}, {300, 400}, colours::white);
  s.put_pixel(-1, 5, colours::white);  // off the surface: no change
  const Surface::Changes clipped = s.take_changes();
  EXPECT_EQ(clipped.box, (PixelBox{0, 200, Surface::width - 1, Surface::height - 1}));
  EXPECT_TRUE(clipped.rows[5].empty());
  EXPECT_TRUE(clipped.rows[40].empty()) << "rows taken before are forgotten";

  // Drawing in XOR counts as a change as well: radius 10 about (100, 100) gives 90 to 110 both
  // ways.
  s.draw_mode = DrawMode::xor_pen;
  s.circle({100, 100}, 10, colours::white);
  EXPECT_EQ(s.take_changes().box, (PixelBox{90, 90, 110, 110}));

  // Clearing marks the whole surface as changed, whatever was on it before.
  s.clear();
  EXPECT_EQ(s.take_changes().box, (PixelBox{0, 0, Surface::width - 1, Surface::height - 1}));
}

}  // namespace
