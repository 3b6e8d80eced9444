#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "utf8.h"

namespace {

// FreeType maps a file it opens by name, and every glyph it reads then brings
// in the file's pages around it: megabytes of a large CJK face stay resident.
// Read through a stream instead, FreeType keeps only what it loads.
unsigned long read_file(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                        unsigned long count) {
  auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return count == 0 ? 1 : 0;
  // unsigned long is 32 bits on Windows; a read never exceeds `count`.
  return count == 0 ? 0 : static_cast<unsigned long>(std::fread(buffer, 1, count, file));
}

void close_file(FT_Stream stream) {
  if (stream->descriptor.pointer) std::fclose(static_cast<std::FILE*>(stream->descriptor.pointer));
  stream->descriptor.pointer = nullptr;
}

#ifdef _WIN32
// A file name in the ANSI code page cannot name every folder a player may
// unzip the game into: Windows opens it by its wide-character name.
std::FILE* open_for_reading(const std::string& utf8_path) {
  std::wstring wide;
  for (std::size_t pos = 0; pos < utf8_path.size();) {
    char32_t cp = next_code_point(utf8_path, pos);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      wide += static_cast<wchar_t>(0xD800 + (cp >> 10));
      wide += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(cp);
    }
  }
  return _wfopen(wide.c_str(), L"rb");
}
#else
std::FILE* open_for_reading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }
#endif

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_StreamRec stream{};
  int current_size = 0;
  // One size object per pixel size: switching between them keeps each
  // size's hinting set-up instead of running the font's size program again.
  std::vector<std::pair<int, FT_Size>> sizes;
  // Glyph `index` (0: the face's glyph for characters it lacks) at a size.
  Glyph rasterise(FT_UInt index, int pixel_size, bool bold);
  ~Impl() {
    if (face) FT_Done_Face(face);  // closes the stream
    if (library) FT_Done_FreeType(library);
    close_file(&stream);
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::open_file(const std::string& path, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    error = "FreeType could not be initialised";
    return nullptr;
  }
  std::FILE* file = open_for_reading(path);
  long size = -1;
  if (file && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size <= 0) {
    if (file) std::fclose(file);
    error = "the font file " + path + " could not be read";
    return nullptr;
  }
  impl->stream.descriptor.pointer = file;
  impl->stream.size = static_cast<unsigned long>(size);
  impl->stream.read = read_file;
  impl->stream.close = close_file;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &impl->stream;
  if (FT_Open_Face(impl->library, &args, 0, &impl->face) != 0) {
    impl->face = nullptr;
    error = "the font file " + path + " could not be read";
    return nullptr;
  }
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

namespace {

// The low 16 bits of a glyph's key in the cache: its size and weight. The
// code point sits above them.
std::uint64_t size_and_weight(int pixel_size, bool bold) {
  return (static_cast<std::uint64_t>(pixel_size & 0x7FFF) << 1) | (bold ? 1u : 0u);
}

}  // namespace

Glyph Font::Impl::rasterise(FT_UInt index, int pixel_size, bool bold) {
  Glyph g;
  if (current_size != pixel_size) {
    auto known = std::find_if(sizes.begin(), sizes.end(),
                              [&](const auto& s) { return s.first == pixel_size; });
    if (known != sizes.end()) {
      FT_Activate_Size(known->second);
    } else {
      FT_Size size = nullptr;
      if (FT_New_Size(face, &size) == 0) {
        FT_Activate_Size(size);
        sizes.emplace_back(pixel_size, size);
      }
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
    }
    current_size = pixel_size;
  }
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // FreeType's own ascender is rounded up and drops commas a row too low.
  const int baseline = static_cast<int>(
      std::lround(static_cast<double>(face->ascender) * pixel_size / face->units_per_EM));
  g.advance = static_cast<int>(slot->advance.x >> 6);
  g.left = slot->bitmap_left;
  g.top = baseline - slot->bitmap_top;
  const int ink_width = static_cast<int>(bm.width);
  // The face has no bold: thicken each stroke one pixel to the right, which
  // keeps the advance and so the layouts.
  g.width = ink_width + (bold && ink_width > 0 ? 1 : 0);
  g.height = static_cast<int>(bm.rows);
  g.bits.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
  for (int row = 0; row < g.height; ++row) {
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
    for (int col = 0; col < ink_width; ++col) {
      const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[col >> 3] >> (7 - (col & 7))) & 1
                                                           : src[col] >= 128;
      if (!ink) continue;
      const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width) +
                      static_cast<std::size_t>(col);
      g.bits[at] = 1;
      if (bold) g.bits[at + 1] = 1;
    }
  }
  return g;
}

const Glyph& Font::glyph(char32_t code_point, int pixel_size, bool bold) {
  const std::uint64_t style = size_and_weight(pixel_size, bold);
  const std::uint64_t key = (static_cast<std::uint64_t>(code_point) << 16) | style;
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (!impl_) {
    static const Glyph nothing;
    const auto missing = missing_.find(style);
    return missing != missing_.end() ? missing->second : nothing;
  }
  const FT_UInt index = FT_Get_Char_Index(impl_->face, code_point);
  return cache_.emplace(key, impl_->rasterise(index, pixel_size, bold)).first->second;
}

bool Font::holds(char32_t code_point, int pixel_size, bool bold) const {
  return cache_.contains((static_cast<std::uint64_t>(code_point) << 16) |
                         size_and_weight(pixel_size, bold));
}

std::unique_ptr<Font> Font::of_glyphs(GlyphMap glyphs, GlyphMap missing) {
  std::unique_ptr<Font> font(new Font(nullptr));
  font->cache_ = std::move(glyphs);
  font->missing_ = std::move(missing);
  return font;
}

void Font::close_face() {
  if (!impl_) return;
  for (const auto& [key, glyph] : cache_) {
    const std::uint64_t style = key & 0xFFFF;
    if (!missing_.contains(style)) {
      const int pixel_size = static_cast<int>(style >> 1);
      missing_.emplace(style, impl_->rasterise(0, pixel_size, (style & 1) != 0));
    }
  }
  impl_.reset();
}

std::string Font::layout_problem() {
  constexpr int line = 12;
  if (!impl_) return "the font's face was closed before it was checked";
  const char* found = impl_->face->family_name;
  if (found == nullptr || std::strcmp(found, family) != 0) {
    return std::string("the font file holds ") + (found ? found : "an unnamed face") +
           ", not the font " + family;
  }
  if (FT_Get_Char_Index(impl_->face, U'丸') == 0 || FT_Get_Char_Index(impl_->face, U'あ') == 0) {
    return "the font has no Japanese glyphs";
  }
  const int half = glyph(U'>', line, false).advance;
  const int full = glyph(U'丸', line, false).advance;
  const FT_Face face = impl_->face;
  const long height = std::lround(static_cast<double>(face->ascender - face->descender) * line /
                                  face->units_per_EM);
  if (half != 6 || full != 12 || height != line) {
    return "the font's 9-point characters are " + std::to_string(half) + " and " +
           std::to_string(full) + " px wide with a " + std::to_string(height) +
           " px line, where 6, 12 and 12 are needed";
  }
  // A face with the right names and metrics can still draw nothing.
  for (const char32_t c : {U'A', U'丸', U'あ'}) {
    const std::vector<std::uint8_t>& bits = glyph(c, line, false).bits;
    if (std::find(bits.begin(), bits.end(), 1) == bits.end()) {
      return "the font's glyphs are empty: its characters would draw no ink";
    }
  }
  return {};
}
