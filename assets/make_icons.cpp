// Writes the icon as PNG files for the desktop's icon theme, the same bytes on
// every run:   make_icons DIR   writes DIR/marutawari-N.png for each size.
// 16 and 32 are the drawn art; the larger sizes blow the 32-pixel art up
// nearest-neighbour, so its pixels stay crisp squares.
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "icon_art.h"

namespace {

template <std::size_t Rows>
bool write_png(const std::string& path, const std::array<std::string_view, Rows>& art, int size) {
  const int source = static_cast<int>(Rows);
  std::vector<std::uint8_t> rgba_pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const char key = art[static_cast<std::size_t>(y * source / size)]
                          [static_cast<std::size_t>(x * source / size)];
      std::array<std::uint8_t, 4> rgba{0, 0, 0, 0};
      for (const auto& ink : icon_art::inks) {
        if (ink.key == key) rgba = {ink.r, ink.g, ink.b, 255};
      }
      rgba_pixels.insert(rgba_pixels.end(), rgba.begin(), rgba.end());
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgba_pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = write_png(dir + "/marutawari-16.png", icon_art::pixels_16, 16);
  for (int size : {32, 48, 64, 128, 192, 512}) {
    ok = ok &&
         write_png(dir + "/marutawari-" + std::to_string(size) + ".png", icon_art::pixels_32, size);
  }
  if (!ok) {
    std::fprintf(stderr, "make_icons: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
