/*
 * Forwards the game's printing and waiting to free functions, supplying its own surface, built-in
 * glyphs and platform.
 */
#include "game.h"

#include "pacing.h"
#include "printed_glyphs.h"
#include "surface.h"
#include "text_placement.h"

// Both are held by reference, so they must outlive the game.
Game::Game(Platform& platform, Surface& surface) : platform_(platform), surface_(surface) {}

void Game::ex_print(std::int16_t Ix, std::int16_t Iy, const PrintedText& Pst, Colour Cc,
                    std::uint8_t Al) {
  ex_print(Ix, Iy, Pst.text, Pst, Cc, Al);
}

void Game::ex_print(std::int16_t Ix, std::int16_t Iy, std::string_view Pst, const PrintedText& like,
                    Colour Cc, std::uint8_t Al) {
  ::ex_print(surface_, printed_glyphs(), Ix, Iy, Pst, Cc, like.points, like.bold ? bold : regular,
             Al);
}

// Input handlers can run during the wait, so the record may have changed on return.
void Game::wait(std::int32_t Bt, std::int32_t Wt) { ::wait(platform_, *this, Bt, Wt); }
