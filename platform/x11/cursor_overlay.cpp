#include "cursor_overlay.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>

namespace {

// Digits three pixels wide and five high, row by row from the top, the
// leftmost pixel in the highest of each row's three bits.
constexpr std::array<std::array<std::uint8_t, 5>, 10> digit_rows{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

struct Pen {
  SDL_Surface* target;
  Uint32 ink, outline;

  void box(int x, int y, int w, int h, Uint32 colour) const {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(target, &r, colour);
  }
  // A box in ink with a one-pixel outline, so it shows on every colour.
  void outlined(int x, int y, int w, int h) const {
    box(x - 1, y - 1, w + 2, h + 2, outline);
    box(x, y, w, h, ink);
  }
};

void draw_crosshair(const Pen& pen, PointXY at, int s) {
  const int arm = 6 * s, gap = 2 * s;
  pen.outlined(at.x - gap - arm, at.y, arm, s);
  pen.outlined(at.x + gap + 1, at.y, arm, s);
  pen.outlined(at.x, at.y - gap - arm, s, arm);
  pen.outlined(at.x, at.y + gap + 1, s, arm);
  pen.box(at.x, at.y, s, s, pen.ink);
}

// A filled triangle with its tip at `tip`, pointing along (tx, ty) and lying
// behind the tip, inside the surface; long and narrow, so its tip is plain.
void draw_arrow(const Pen& pen, PointXY tip, double tx, double ty, double length, double half_width,
                Uint32 colour) {
  // The apex is the middle of the tip's pixel.
  const double px0 = tip.x + 0.5, py0 = tip.y + 0.5;
  const double bx = px0 - tx * length, by = py0 - ty * length;
  const double ax[3] = {px0, bx - ty * half_width, bx + ty * half_width};
  const double ay[3] = {py0, by + tx * half_width, by - tx * half_width};
  const auto side = [&](int i, double px, double py) {
    const int j = (i + 1) % 3;
    return (ax[j] - ax[i]) * (py - ay[i]) - (ay[j] - ay[i]) * (px - ax[i]);
  };
  const int left = static_cast<int>(std::floor(std::fmin(ax[0], std::fmin(ax[1], ax[2]))));
  const int right = static_cast<int>(std::ceil(std::fmax(ax[0], std::fmax(ax[1], ax[2]))));
  const int top = static_cast<int>(std::floor(std::fmin(ay[0], std::fmin(ay[1], ay[2]))));
  const int bottom = static_cast<int>(std::ceil(std::fmax(ay[0], std::fmax(ay[1], ay[2]))));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double a = side(0, px, py), b = side(1, px, py), c = side(2, px, py);
      if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) {
        pen.box(x, y, 1, 1, colour);
      }
    }
  }
}

void draw_number(const Pen& pen, int number, PointXY centre, int s, Uint32 ink) {
  const std::string digits = std::to_string(number);
  const int w = static_cast<int>(digits.size()) * 4 * s - s, h = 5 * s;
  const int x0 = centre.x - w / 2, y0 = centre.y - h / 2;
  pen.box(x0 - s, y0 - s, w + 2 * s, h + 2 * s, pen.outline);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto& rows = digit_rows[static_cast<std::size_t>(digits[i] - '0')];
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (rows[static_cast<std::size_t>(row)] & (4 >> col)) {
          pen.box(x0 + (static_cast<int>(i) * 4 + col) * s, y0 + row * s, s, s, ink);
        }
      }
    }
  }
}

}  // namespace

void CursorOverlay::show(const CursorMark& mark, int scale) {
  if (mark_ && scale == scale_ && mark_->at == mark.at && mark_->on_surface == mark.on_surface &&
      mark_->distance == mark.distance && mark_->toward_x == mark.toward_x &&
      mark_->toward_y == mark.toward_y) {
    return;
  }
  mark_ = mark;
  scale_ = scale;
  changed_ = true;
}

void CursorOverlay::hide() {
  if (mark_) changed_ = true;
  mark_.reset();
}

void CursorOverlay::draw(SDL_Surface* target) {
  changed_ = false;
  if (!mark_) return;
  // Magenta stands out on the night sky, the bark and the foliage alike and
  // is no colour of the play field; the outline keeps it apart from the rest.
  const Pen pen{target, SDL_MapRGB(target->format, 255, 0, 255),
                SDL_MapRGB(target->format, 0, 0, 0)};
  const int s = scale_;
  if (mark_->on_surface) {
    draw_crosshair(pen, mark_->at, s);
    return;
  }
  const double tx = mark_->toward_x, ty = mark_->toward_y;
  const PointXY outline_tip{static_cast<int>(std::lround(mark_->at.x + tx * s)),
                            static_cast<int>(std::lround(mark_->at.y + ty * s))};
  draw_arrow(pen, outline_tip, tx, ty, 14.0 * s, 5.5 * s, pen.outline);
  draw_arrow(pen, mark_->at, tx, ty, 12.0 * s, 4.0 * s, pen.ink);
  // The distance stands just behind the arrow, inside the surface.
  const PointXY label{static_cast<int>(std::lround(mark_->at.x - tx * 20 * s)),
                      static_cast<int>(std::lround(mark_->at.y - ty * 20 * s))};
  draw_number(pen, mark_->distance, label, s, SDL_MapRGB(target->format, 255, 255, 255));
}
