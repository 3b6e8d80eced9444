#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "colour.h"
#include "point_xy.h"

enum class DrawMode { copy, xor_pen };

// A rectangle of surface pixels, edges included; empty when right < left.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
  int width() const { return empty() ? 0 : right - left + 1; }
  int height() const { return empty() ? 0 : bottom - top + 1; }
  bool operator==(const PixelBox&) const = default;
};

// The columns written in one row, edges included; empty when right < left.
struct RowSpan {
  int left = 0, right = -1;
  bool empty() const { return right < left; }
  int width() const { return empty() ? 0 : right - left + 1; }
  bool operator==(const RowSpan&) const = default;
};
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
  // What was written since the last call, then nothing again: the box round
  // it and the span of each row, so a presenter converts only those spans
  // and sends only the box. Taking it changes no pixel, so it is allowed on
  // a surface the presenter only reads.
  struct Changes;
  Changes take_changes() const;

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
  struct Changed {
    PixelBox box;
    std::array<RowSpan, height> rows;
  };
  static Changed everything();
  mutable Changed changed_ = everything();  // all of it is new at first
};

struct Surface::Changes {
  PixelBox box;
  std::array<RowSpan, Surface::height> rows;
};
