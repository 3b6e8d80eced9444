// Draws every glyph the game prints from the font file, at the size and weight
// each text is printed in, into a C++ source of glyph bitmaps: the game then
// carries those glyphs and nothing else of the font, and draws no text at run
// time that was not checked here.
//
//   make_glyphs FONT_FILE OUTPUT.cpp
//
// Any text whose face lacks a character, or a face that would not keep the
// layouts, fails the build with the reason.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "font.h"
#include "printed_texts.h"
#include "utf8.h"

namespace {

// The family the layouts were made for.
constexpr const char* family = "IPAGothic";

struct Bitmap {
  int advance = 0, left = 0, top = 0, width = 0, height = 0;
  std::vector<bool> ink;  // row by row
};

class Face {
 public:
  bool open(const char* path) {
    return FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, path, 0, &face_) == 0;
  }
  ~Face() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  FT_Face face() const { return face_; }
  bool has(char32_t code_point) const { return FT_Get_Char_Index(face_, code_point) != 0; }
  Bitmap rasterise(char32_t code_point, int pixel_size, bool bold);

 private:
  void use_size(int pixel_size);
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int current_size_ = 0;
  // One size object per pixel size, so each keeps its own hinting set-up.
  std::vector<std::pair<int, FT_Size>> sizes_;
};

void Face::use_size(int pixel_size) {
  if (current_size_ == pixel_size) return;
  auto known = std::find_if(sizes_.begin(), sizes_.end(),
                            [&](const auto& s) { return s.first == pixel_size; });
  if (known != sizes_.end()) {
    FT_Activate_Size(known->second);
  } else {
    FT_Size size = nullptr;
    if (FT_New_Size(face_, &size) == 0) {
      FT_Activate_Size(size);
      sizes_.emplace_back(pixel_size, size);
    }
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_size));
  }
  current_size_ = pixel_size;
}

Bitmap Face::rasterise(char32_t code_point, int pixel_size, bool bold) {
  Bitmap g;
  use_size(pixel_size);
  // Monochrome with the face's own hinting: auto-hinting changes an advance.
  if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, code_point),
                    FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
    return g;
  }
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // FreeType's own ascender is rounded up and drops commas a row too low.
  const int baseline = static_cast<int>(
      std::lround(static_cast<double>(face_->ascender) * pixel_size / face_->units_per_EM));
  g.advance = static_cast<int>(slot->advance.x >> 6);
  g.left = slot->bitmap_left;
  g.top = baseline - slot->bitmap_top;
  const int ink_width = static_cast<int>(bm.width);
  // The face has no bold: thicken each stroke one pixel to the right, which
  // keeps the advance and so the layouts.
  g.width = ink_width + (bold && ink_width > 0 ? 1 : 0);
  g.height = static_cast<int>(bm.rows);
  g.ink.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), false);
  for (int row = 0; row < g.height; ++row) {
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
    for (int col = 0; col < ink_width; ++col) {
      const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[col >> 3] >> (7 - (col & 7))) & 1
                                                           : src[col] >= 128;
      if (!ink) continue;
      const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width) +
                      static_cast<std::size_t>(col);
      g.ink[at] = true;
      if (bold) g.ink[at + 1] = true;
    }
  }
  return g;
}

bool any_ink(const Bitmap& g) { return std::find(g.ink.begin(), g.ink.end(), true) != g.ink.end(); }

// Empty when the face is the family the layouts were made for and keeps them.
std::string layout_problem(Face& font) {
  constexpr int line = 12;
  const FT_Face face = font.face();
  const char* found = face->family_name;
  if (found == nullptr || std::strcmp(found, family) != 0) {
    return std::string("the font file holds ") + (found ? found : "an unnamed face") +
           ", not the font " + family;
  }
  const int half = font.rasterise(U'>', line, false).advance;
  const int full = font.rasterise(U'丸', line, false).advance;
  const long height = std::lround(static_cast<double>(face->ascender - face->descender) * line /
                                  face->units_per_EM);
  if (half != 6 || full != 12 || height != line) {
    return "the font's 9-point characters are " + std::to_string(half) + " and " +
           std::to_string(full) + " px wide with a " + std::to_string(height) +
           " px line, where 6, 12 and 12 are needed";
  }
  // A face with the right names and metrics can still draw nothing.
  for (const char32_t c : {U'A', U'丸', U'あ'}) {
    if (!any_ink(font.rasterise(c, line, false))) {
      return "the font's glyphs are empty: its characters would draw no ink";
    }
  }
  return {};
}

bool fits_record(const Bitmap& g) {
  const auto signed_byte = [](int v) { return v >= -128 && v <= 127; };
  return signed_byte(g.advance) && signed_byte(g.left) && signed_byte(g.top) && g.width >= 0 &&
         g.width <= 255 && g.height >= 0 && g.height <= 255;
}

std::string code_point_literal(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_glyphs FONT_FILE OUTPUT.cpp\n");
    return 2;
  }
  Face face;
  if (!face.open(argv[1])) {
    std::fprintf(stderr, "make_glyphs: the font file %s could not be read\n", argv[1]);
    return 1;
  }
  if (const std::string problem = layout_problem(face); !problem.empty()) {
    std::fprintf(stderr, "make_glyphs: %s: %s\n", argv[1], problem.c_str());
    return 1;
  }

  // Every code point of every text, by the order the game's table looks
  // glyphs up in.
  using Key = std::tuple<char32_t, int, bool>;
  std::map<Key, Bitmap> glyphs;
  for (const PrintedText& t : printed_texts) {
    const int pixel_size = pixels_for_points(t.points);
    for (std::size_t at = 0; at < t.text.size();) {
      const char32_t c = next_code_point(t.text, at);
      if (c == U'\r' || c == U'\n') continue;
      if (c == U'\uFFFD' || !face.has(c)) {
        std::fprintf(stderr, "make_glyphs: the font has no glyph for U+%04X in the text \"%.*s\"\n",
                     static_cast<unsigned>(c), static_cast<int>(t.text.size()), t.text.data());
        return 1;
      }
      const Key key{c, pixel_size, t.bold};
      if (glyphs.contains(key)) continue;
      Bitmap g = face.rasterise(c, pixel_size, t.bold);
      if (!fits_record(g)) {
        std::fprintf(stderr, "make_glyphs: the glyph U+%04X at %d px is out of range\n",
                     static_cast<unsigned>(c), pixel_size);
        return 1;
      }
      glyphs.emplace(key, std::move(g));
    }
  }

  std::string records, bytes;
  std::vector<bool> bit_string;
  for (const auto& [key, g] : glyphs) {
    const auto& [c, pixel_size, bold] = key;
    records += "    {" + code_point_literal(c) + ", " + std::to_string(pixel_size) + ", " +
               (bold ? "true" : "false") + ", " + std::to_string(g.advance) + ", " +
               std::to_string(g.left) + ", " + std::to_string(g.top) + ", " +
               std::to_string(g.width) + ", " + std::to_string(g.height) + ", " +
               std::to_string(bit_string.size()) + "},\n";
    bit_string.insert(bit_string.end(), g.ink.begin(), g.ink.end());
  }
  for (std::size_t at = 0; at < bit_string.size(); at += 8) {
    unsigned byte = 0;
    for (std::size_t bit = 0; bit < 8; ++bit) {
      byte = (byte << 1) | (at + bit < bit_string.size() && bit_string[at + bit] ? 1u : 0u);
    }
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X,", byte);
    bytes += (at % 128 == 0 ? "\n    " : " ") + std::string(text);
  }

  std::ofstream out(argv[2], std::ios::binary);
  out << "// Made by make_glyphs when the game was built: every glyph the game prints,\n"
         "// drawn from the font "
      << family << " (" << face.face()->style_name
      << ").\n"
         "// The glyph bitmaps are distributed under the font's licence, the IPA Font\n"
         "// License Agreement v1.0.\n"
         "#include \"font.h\"\n"
         "#include \"printed_glyphs.h\"\n\n"
         "namespace {\n\n"
         "constexpr GlyphRecord glyphs[] = {\n"
      << records
      << "};\n\n"
         "constexpr std::uint8_t bits[] = {"
      << bytes
      << "\n};\n\n"
         "}  // namespace\n\n"
         "const Font& printed_glyphs() {\n"
         "  static const Font font(glyphs, bits);\n"
         "  return font;\n"
         "}\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_glyphs: %s could not be written\n", argv[2]);
    return 1;
  }
  return 0;
}
