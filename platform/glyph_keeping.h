#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Where a platform keeps the font's rasterised glyphs between runs, tied to
// the font file they were made from: a file changed, moved or replaced is
// rasterised anew. Keeping only saves time; every failure here is silent,
// and the game then rasterises as if nothing had been kept.

// What is kept for the font file at `font_path` as that file is now.
std::optional<std::vector<std::uint8_t>> kept_glyphs_for(const std::string& font_path);
// Keeps `glyphs` for the font file at `font_path`, in place of what was kept.
void keep_glyphs_for(const std::string& font_path, std::span<const std::uint8_t> glyphs);
