/*
 * Draws lines, boxes, circles and polygons into the pixel array and records what changed. Lines
 * and boxes write straight through put_pixel, while circles and polygons first mark their outline
 * in a stencil clipped to the surface, then paint outline and fill in one pass over it. Each write
 * widens both a row span and the overall box, which take_changes hands over and resets.
 */
#include "surface.h"

#include <algorithm>
#include <vector>

#include "line_pixels.h"
#include "stencil.h"

namespace {

// Paints a marked shape: marked pixels in `outline`, and when `fill` is set,
// the unmarked pixels that `inside` accepts in `fill_colour`.
template <typename Inside>
void paint(Surface& s, const Stencil& st, Colour outline, bool fill, Colour fill_colour,
           Inside&& inside) {
  for (int y = st.top(); y <= st.bottom(); ++y) {
    for (int x = st.left(); x <= st.right(); ++x) {
      if (st.marked(x, y)) {
        s.put_pixel(x, y, outline);
      } else if (fill && inside(x, y)) {
        s.put_pixel(x, y, fill_colour);
      }
    }
  }
}

// Clipping bounds the stencil's memory by the surface size, however large the shape. A shape
// wholly outside gives crossed edges, such as left 300 with right 255, and so an empty stencil.
Stencil clipped_stencil(int left, int top, int right, int bottom) {
  return Stencil(std::max(left, 0), std::max(top, 0), std::min(right, Surface::width - 1),
                 std::min(bottom, Surface::height - 1));
}

}  // namespace

Surface::Surface() { pixels_.fill(background); }

void Surface::put_pixel(int x, int y, Colour c) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  Colour& p = pixels_[index(x, y)];
  // XOR with the same colour twice restores the pixel, and the mask keeps the result within 24
  // bits. The pixel counts as changed below even when its value stays the same.
  p = draw_mode == DrawMode::xor_pen ? (p ^ c) & 0xFFFFFF : c;
  RowSpan& row = changed_.rows[static_cast<std::size_t>(y)];
  if (row.empty()) {
    row = {x, x};
  } else {
    row.left = std::min(row.left, x);
    row.right = std::max(row.right, x);
  }
  PixelBox& box = changed_.box;
  if (box.empty()) {
    box = {x, y, x, y};
  } else {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
}

void Surface::clear() {
  pixels_.fill(background);
  text_position = {};
  // The fill bypasses put_pixel, so the whole surface has to be reported as changed here. Colours,
  // fill style and draw mode keep their values.
  changed_ = everything();
}

Surface::Changed Surface::everything() {
  Changed all;
  all.box = {0, 0, width - 1, height - 1};
  all.rows.fill({0, width - 1});
  return all;
}

Surface::Changes Surface::take_changes() const {
  Changes taken{changed_.box, changed_.rows};
  // Rows outside the box are already empty, because put_pixel widens row and box together, so
  // resetting the box's rows is enough. An empty box runs from 0 to -1 and skips the loop.
  for (int y = changed_.box.top; y <= changed_.box.bottom; ++y) {
    changed_.rows[static_cast<std::size_t>(y)] = {};
  }
  changed_.box = {};
  return taken;
}

void Surface::line(PointXY from, PointXY to, Colour c) {
  for_each_line_pixel(from, to, [&](int x, int y) { put_pixel(x, y, c); });
}

void Surface::filled_box(PointXY a, PointXY b, Colour c) {
  // The corners may come in any order. Columns 300 and 250 become 250 to 255, and a box beyond an
  // edge gets x0 > x1 and paints nothing.
  const int x0 = std::max(std::min(a.x, b.x), 0), x1 = std::min(std::max(a.x, b.x), width - 1);
  const int y0 = std::max(std::min(a.y, b.y), 0), y1 = std::min(std::max(a.y, b.y), height - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) put_pixel(x, y, c);
  }
}

void Surface::circle(PointXY centre, int radius, Colour outline) {
  if (radius < 0) return;
  Stencil st =
      clipped_stencil(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
  if (st.empty()) return;
  // Midpoint circle: the eight octants share pixels, the stencil keeps one.
  int x = radius, y = 0, err = 1 - radius;
  // Walks one octant from (radius, 0) to the diagonal and mirrors each step. Radius 3 visits (3,
  // 0), (3, 1) and (2, 2).
  while (x >= y) {
    for (const auto& [px, py] :
         {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}}) {
      st.mark(centre.x + px, centre.y + py);
    }
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  // Squares are taken in long long, since a large radius would overflow int.
  const long long r2 = static_cast<long long>(radius) * radius;
  paint(*this, st, outline, fill_style == FillStyle::solid, fill_colour, [&](int px, int py) {
    const long long dx = px - centre.x, dy = py - centre.y;
    return dx * dx + dy * dy < r2;
  });
}

void Surface::polygon(std::span<const PointXY> points) {
  if (points.empty()) return;
  int left = points[0].x, right = left, top = points[0].y, bottom = top;
  for (const PointXY& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  Stencil st = clipped_stencil(left, top, right, bottom);
  if (st.empty()) return;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The modulo closes the shape from the last point to the first; a single point becomes a line
    // of one pixel.
    for_each_line_pixel(points[i], points[(i + 1) % points.size()],
                        [&](int x, int y) { st.mark(x, y); });
  }
  // Even-odd rule at pixel centres; edges count on the half-open span [y0, y1).
  std::vector<double> crossings;
  // A row paint never asks for, so the first call computes its crossings. Later calls in the same
  // row reuse them.
  int crossing_row = st.top() - 1;
  auto inside = [&](int x, int y) {
    if (y != crossing_row) {
      crossing_row = y;
      crossings.clear();
      for (std::size_t i = 0; i < points.size(); ++i) {
        const PointXY a = points[i], b = points[(i + 1) % points.size()];
        // The half-open test counts a vertex shared by a rising and a continuing edge once, and
        // skips horizontal edges, which would divide by zero below. The edge (0, 0) to (10, 4)
        // crosses row 2 at x = 5.
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
          crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      }
    }
    int n = 0;
    // With crossings at 2 and 8, x = 5 has one to its left and is inside; x = 9 has two and is
    // outside.
    for (double c : crossings) n += c < x ? 1 : 0;
    return n % 2 == 1;
  };
  paint(*this, st, fore_colour, fill_style == FillStyle::solid, fill_colour, inside);
}
