// Writes the Windows icon resource file from our icon art, the same bytes on
// every run:   make_windows_icon FILE.ico
// It holds the 16 and 32 pixel drawings as 32-bit images with a mask for
// the transparent pixels.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "icon_art.h"

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// One icon image: a bitmap header, the colour rows and the mask rows, both
// bottom row first as bitmaps are stored.
template <std::size_t Size>
std::vector<std::uint8_t> icon_image(const std::array<std::string_view, Size>& art) {
  constexpr auto size = static_cast<std::uint32_t>(Size);
  constexpr std::uint32_t mask_row_bytes = (size + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  put32(out, 40);
  put32(out, size);
  put32(out, size * 2);  // colour and mask together
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);
  put32(out, size * size * 4 + mask_row_bytes * size);
  for (int i = 0; i < 4; ++i) put32(out, 0);
  std::vector<std::uint8_t> mask;
  for (std::size_t row = Size; row-- > 0;) {
    std::vector<std::uint8_t> mask_row(mask_row_bytes, 0);
    for (std::size_t x = 0; x < Size; ++x) {
      std::array<std::uint8_t, 4> bgra{0, 0, 0, 0};
      for (const auto& ink : icon_art::inks) {
        if (ink.key == art[row][x]) bgra = {ink.b, ink.g, ink.r, 255};
      }
      out.insert(out.end(), bgra.begin(), bgra.end());
      if (bgra[3] == 0) mask_row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
    mask.insert(mask.end(), mask_row.begin(), mask_row.end());
  }
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_windows_icon FILE.ico\n");
    return 2;
  }
  const std::array<std::vector<std::uint8_t>, 2> images = {icon_image(icon_art::pixels_16),
                                                           icon_image(icon_art::pixels_32)};
  const std::array<std::uint8_t, 2> sizes = {16, 32};
  std::vector<std::uint8_t> ico;
  put16(ico, 0);
  put16(ico, 1);  // an icon, not a cursor
  put16(ico, static_cast<std::uint32_t>(images.size()));
  auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    ico.insert(ico.end(), {sizes[i], sizes[i], 0, 0});
    put16(ico, 1);
    put16(ico, 32);
    put32(ico, static_cast<std::uint32_t>(images[i].size()));
    put32(ico, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  if (!out) {
    std::fprintf(stderr, "make_windows_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
