#pragma once

class Font;

// The glyph of every character of every printed text, at the size and weight
// it is printed in, drawn from the game's face when the game was built.
const Font& printed_glyphs();
