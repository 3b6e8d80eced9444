#include "game.h"

#include "font.h"
#include "pacing.h"
#include "printed_texts.h"
#include "surface.h"
#include "text_placement.h"

Game::Game(Platform& platform, Surface& surface, Font& font)
    : platform_(platform), surface_(surface), font_(font) {}

void Game::ex_print(std::int16_t Ix, std::int16_t Iy, std::string_view Pst, Colour Cc,
                    std::uint8_t Fs, std::int16_t Bf, std::uint8_t Al) {
  ::ex_print(surface_, font_, Ix, Iy, Pst, Cc, Fs, Bf, Al);
}

void Game::wait(std::int32_t Bt, std::int32_t Wt) { ::wait(platform_, *this, Bt, Wt); }

// Rasterises every glyph the game can print, so no round ever waits on the
// font. Those the title printed already are kept.
void Game::prepare_glyphs() {
  for (const PrintedText& t : printed_texts) {
    text_width(font_, t.text, pixels_for_points(t.points), t.bold);
  }
}
