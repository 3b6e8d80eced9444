#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "colour.h"
#include "point_xy.h"

enum class DrawMode { copy, xor_pen };
enum class FillStyle { solid, transparent };

// The 256 x 212 play surface: a backing image and the drawing state the
// screens set. Every write goes through put_pixel, which clips and honours
// the draw mode, and every primitive touches each pixel once, so anything
// drawn twice in XOR leaves the image as it was.
class Surface {
 public:
  static constexpr int width = 256;
  static constexpr int height = 212;
  static constexpr Colour background = colours::black;

  Surface();

  Colour pixel(int x, int y) const { return pixels_[index(x, y)]; }
  std::span<const Colour> pixels() const { return pixels_; }
  // Grows with every drawing call, so a presenter can skip an unchanged image.
  std::uint64_t version() const { return version_; }

  void put_pixel(int x, int y, Colour c);

  void clear();
  void line(PointXY from, PointXY to, Colour c);
  void filled_box(PointXY a, PointXY b, Colour c);
  void circle(PointXY centre, int radius, Colour outline);
  void polygon(std::span<const PointXY> points);

  // Drawing state.
  Colour fore_colour = colours::black;
  Colour fill_colour = colours::black;
  FillStyle fill_style = FillStyle::transparent;
  DrawMode draw_mode = DrawMode::copy;
  PointXY text_position{};
  std::uint8_t font_points = 9;
  bool bold = false;

 private:
  static constexpr std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
  }
  std::array<Colour, std::size_t{width} * std::size_t{height}> pixels_{};
  std::uint64_t version_ = 0;
};
