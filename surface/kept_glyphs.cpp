/*
 * Turns a font's glyphs into a byte string and back, so that they need not be rasterised again.
 * The bytes hold a format line, then two maps, the glyphs and the missing glyphs, each a count
 * followed by its entries. Writer and Reader mirror each other field by field, so a change to one
 * needs the same change in the other and a new format line. Decoding is all or nothing: any
 * mismatch gives null.
 */
#include "kept_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The format's name and number, and the rasteriser's version: a change to
// any of them, or to how the game rasterises, must change this line, so that
// glyphs rasterised otherwise are refused and made again.
std::string format() {
  return "marutawari glyphs 1, FreeType " + std::to_string(FREETYPE_MAJOR) + "." +
         std::to_string(FREETYPE_MINOR) + "." + std::to_string(FREETYPE_PATCH) + "\n";
}

// Far more than the game prints, and far larger than its largest glyph.
constexpr std::uint32_t most_glyphs = 4096;
// Width and height are stored in one byte each, so 255 is the most that survives the trip.
constexpr int largest_side = 255;

class Writer {
 public:
  void bytes(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
  // Lowest byte first, whatever the machine's own order: 0x1234 in two bytes is written as 0x34,
  // 0x12.
  void number(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void glyph(std::uint64_t key, const Glyph& g) {
    number(key, 8);
    // Offsets can be negative. The cast keeps their low 16 bits, so -1 is stored as 0xFFFF, and
    // the reader's cast to a signed 16-bit type brings -1 back.
    number(static_cast<std::uint16_t>(g.advance), 2);
    number(static_cast<std::uint16_t>(g.left), 2);
    number(static_cast<std::uint16_t>(g.top), 2);
    number(static_cast<std::uint64_t>(g.width), 1);
    number(static_cast<std::uint64_t>(g.height), 1);
    // Eight pixels go into a byte, the first in the lowest bit. Rows are not padded, so a new row
    // may start in the middle of a byte.
    std::uint8_t packed = 0;
    std::size_t i = 0;
    for (; i < g.bits.size(); ++i) {
      packed = static_cast<std::uint8_t>(packed | (g.bits[i] ? 1u << (i % 8) : 0u));
      if (i % 8 == 7) {
        out_.push_back(packed);
        packed = 0;
      }
    }
    // Writes the last, partly filled byte: 12 pixels take two bytes, the second with four bits in
    // use.
    if (i % 8 != 0) out_.push_back(packed);
  }
  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  bool bytes(std::string_view expected) {
    // at_ never passes the end, so the subtraction cannot wrap around.
    if (in_.size() - at_ < expected.size() ||
        !std::equal(expected.begin(), expected.end(), in_.begin() + static_cast<long>(at_))) {
      return false;
    }
    at_ += expected.size();
    return true;
  }
  std::optional<std::uint64_t> number(int size) {
    // A failed read leaves at_ where it was, so a shorter read after it may still succeed.
    if (in_.size() - at_ < static_cast<std::size_t>(size)) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(in_[at_++]) << (8 * i);
    return value;
  }
  std::optional<std::pair<std::uint64_t, Glyph>> glyph() {
    // These reads run from left to right, in the order they were written.
    const auto key = number(8), advance = number(2), left = number(2), top = number(2),
               width = number(1), height = number(1);
    // Testing the last field covers them all. If the key fails, at most 7 bytes are left, and the
    // other fields need 8; if a later field fails, at most one byte is left, which width takes.
    if (!height) return std::nullopt;
    // The pixel size sits in bits 1 to 15 of the key: low bits of 0x19 give 25 >> 1 = 12.
    const std::uint64_t pixel_size = (*key & 0xFFFF) >> 1;
    if (pixel_size == 0 || pixel_size > largest_side || *width > largest_side) return std::nullopt;
    Glyph g;
    g.advance = static_cast<std::int16_t>(*advance);
    g.left = static_cast<std::int16_t>(*left);
    g.top = static_cast<std::int16_t>(*top);
    g.width = static_cast<int>(*width);
    g.height = static_cast<int>(*height);
    const std::size_t count =
        static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height);
    // Checked before any pixel is read. Rounding up matches the writer's last partial byte.
    if (in_.size() - at_ < (count + 7) / 8) return std::nullopt;
    g.bits.resize(count);
    for (std::size_t i = 0; i < count; ++i) g.bits[i] = (in_[at_ + i / 8] >> (i % 8)) & 1;
    at_ += (count + 7) / 8;
    return std::pair{*key, std::move(g)};
  }
  bool at_end() const { return at_ == in_.size(); }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

std::optional<Font::GlyphMap> read_map(Reader& in) {
  const auto count = in.number(4);
  if (!count || *count > most_glyphs) return std::nullopt;
  Font::GlyphMap map;
  for (std::uint64_t i = 0; i < *count; ++i) {
    auto entry = in.glyph();
    // emplace reports false for a key already in the map, so a repeated key refuses the whole
    // input.
    if (!entry || !map.emplace(std::move(*entry)).second) return std::nullopt;
  }
  return map;
}

}  // namespace

// An empty result means that some glyph is too large to store. Both maps are checked before
// anything is written, so no partial output is returned.
std::vector<std::uint8_t> encode_glyphs(const Font& font) {
  for (const Font::GlyphMap* map : {&font.glyphs(), &font.missing_glyphs()}) {
    for (const auto& [key, glyph] : *map) {
      if (glyph.width > largest_side || glyph.height > largest_side) return {};  // not kept
    }
  }
  Writer out;
  out.bytes(format());
  for (const Font::GlyphMap* map : {&font.glyphs(), &font.missing_glyphs()}) {
    // In key order: the same glyphs always give the same bytes.
    std::vector<std::uint64_t> keys;
    keys.reserve(map->size());
    for (const auto& entry : *map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    out.number(keys.size(), 4);
    for (const std::uint64_t key : keys) out.glyph(key, map->at(key));
  }
  return out.take();
}

std::unique_ptr<Font> decode_glyphs(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  if (!in.bytes(format())) return nullptr;
  auto glyphs = read_map(in);
  // The second map starts where the first ended in the same reader, so it is read only after the
  // first succeeds.
  auto missing = glyphs ? read_map(in) : std::nullopt;
  // Bytes left over after the second map also refuse the input.
  if (!missing || !in.at_end()) return nullptr;
  return Font::of_glyphs(std::move(*glyphs), std::move(*missing));
}
