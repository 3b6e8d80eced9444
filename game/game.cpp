#include "game.h"

#include "font.h"
#include "pacing.h"
#include "surface.h"
#include "text_placement.h"
#include "texts.h"

Game::Game(Platform& platform, Surface& surface, Font& font)
    : platform_(platform), surface_(surface), font_(font) {}

void Game::ex_print(std::int16_t Ix, std::int16_t Iy, std::string_view Pst, Colour Cc,
                    std::uint8_t Fs, std::int16_t Bf, std::uint8_t Al) {
  ::ex_print(surface_, font_, Ix, Iy, Pst, Cc, Fs, Bf, Al);
}

void Game::wait(std::int32_t Bt, std::int32_t Wt) { ::wait(platform_, *this, Bt, Wt); }

// Rasterises every glyph the game can print, so no round ever waits on the font.
void Game::prepare_glyphs() {
  struct Style {
    std::string_view text;
    int points;
    bool bold;
  };
  using namespace texts;
  for (const Style& s : {
           Style{series, 9, false}, {game_title, 18, true}, {start_work, 9, false},
           {end_work, 9, false}, {legend_label, 9, false}, {cannot_move, 9, true},
           {yen, 9, false}, {digits, 9, false}, {gauge_frame, 9, false},
           {hit_word, 24, true}, {miss_word, 24, true}, {felled, 18, true},
           {assessment, 9, false}, {base_amount, 9, false}, {technique_fee, 9, false},
           {scars, 9, false}, {misses, 9, false}, {rule, 9, false}, {total, 9, false},
           {new_legend, 9, false}, {please_click, 9, false}}) {
    text_width(font_, s.text, pixels_for_points(s.points), s.bold);
  }
}
