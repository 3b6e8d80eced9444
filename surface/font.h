#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One rasterised glyph, monochrome: bits[row * width + col] is 1 for ink.
struct Glyph {
  int advance = 0;
  int left = 0;  // ink's offset from the pen position
  int top = 0;   // ink's offset from the top of the line
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;
};

// The game's Japanese fixed-pitch face, rendered without anti-aliasing so a
// glyph printed over itself in another colour recolours it exactly. Glyphs
// are rasterised once and kept; drawing never goes back to the font file.
// Once every glyph the game prints is kept, the face can be closed.
class Font {
 public:
  // The family the layouts were made for: half-width 6 px, full-width 12 px
  // and a 12 px line at 9 points.
  static constexpr const char* family = "IPAGothic";

  // Opens a face file; how it is found is the platform's business. On failure
  // returns null and says why.
  static std::unique_ptr<Font> open_file(const std::string& path, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const Glyph& glyph(char32_t code_point, int pixel_size, bool bold);
  // Lets go of the face and what the font library holds for it (its tables
  // alone are hundreds of kilobytes), keeping the glyphs rasterised so far.
  // A glyph asked for later is drawn as the face draws a character it lacks,
  // at a size and weight used before; at any other, it is drawn as nothing.
  void close_face();
  // How many glyphs have been rasterised so far.
  std::size_t rasterised() const { return cache_.size(); }
  // Whether the glyph is kept, rather than drawn as a character it lacks.
  bool holds(char32_t code_point, int pixel_size, bool bold) const;

  // The glyphs, each under the key glyph() files it by, and the face's glyph
  // for characters it lacks by size and weight (complete once the face is
  // closed): what a later run needs to draw everything without the face.
  using GlyphMap = std::unordered_map<std::uint64_t, Glyph>;
  const GlyphMap& glyphs() const { return cache_; }
  const GlyphMap& missing_glyphs() const { return missing_; }
  // A font of such glyphs alone, its face closed from the start.
  static std::unique_ptr<Font> of_glyphs(GlyphMap glyphs, GlyphMap missing);
  // Empty when the face is the family the layouts were made for and keeps
  // them, else what is wrong with it. Asked before the face is closed.
  std::string layout_problem();

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::unordered_map<std::uint64_t, Glyph> cache_;
  // The face's glyph for characters it lacks, by size and weight, kept when
  // the face is closed.
  std::unordered_map<std::uint64_t, Glyph> missing_;
};

// Windows-style points at 96 dpi: 9, 18 and 24 points are 12, 24 and 32 px.
constexpr int pixels_for_points(int points) { return (points * 4 + 1) / 3; }
