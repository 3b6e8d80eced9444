#include "game.h"

#include "font.h"
#include "glyph_preparation.h"
#include "pacing.h"
#include "surface.h"
#include "text_placement.h"

Game::Game(Platform& platform, Surface& surface, Font& font)
    : platform_(platform), surface_(surface), font_(font) {}

void Game::ex_print(std::int16_t Ix, std::int16_t Iy, std::string_view Pst, Colour Cc,
                    std::uint8_t Fs, std::int16_t Bf, std::uint8_t Al) {
  ::ex_print(surface_, font_, Ix, Iy, Pst, Cc, Fs, Bf, Al);
}

void Game::wait(std::int32_t Bt, std::int32_t Wt) { ::wait(platform_, *this, Bt, Wt); }

void Game::prepare_glyphs() { prepare_all_glyphs(font_); }
