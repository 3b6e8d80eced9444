#pragma once

class Font;

// The glyphs the screens print, rasterised ahead of time, so nothing the
// player waits for ever waits on the font.

// Everything any screen prints; the glyphs already there are kept.
void prepare_all_glyphs(Font& font);
// Whether a font holds all of those, so it can draw every screen without
// its face (one of glyphs kept from an earlier run, say).
bool holds_every_printed_glyph(const Font& font);
