#pragma once

#include <string>

// Where this platform keeps the game's font. Each backend finds the file its
// own way; rasterising is the same everywhere.

// The path of the face file, or an empty string and a sentence in `problem`.
std::string find_font_file(std::string& problem);

// What the user can do about a missing or unusable font, as a sentence.
std::string font_remedy();
