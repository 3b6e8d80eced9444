/*
 * Packs and unpacks colours as plain integers and names the ones in use, all at compile time. Some
 * names point into the palette, while others are written as decimal values of the same layout.
 */
#pragma once

#include <array>
#include <cstdint>

// A 24-bit colour held as 0x00BBGGRR, red in the low byte. XOR drawing works
// on these values directly.
using Colour = std::uint32_t;

// Each part must be at most 255, as nothing is masked and a larger one would spill into its
// neighbour. rgb(146, 73, 0) is 73 * 256 + 146 = 18834.
constexpr Colour rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (b << 16) | (g << 8) | r;
}
constexpr std::uint32_t red_of(Colour c) { return c & 0xFF; }
constexpr std::uint32_t green_of(Colour c) { return (c >> 8) & 0xFF; }
// The mask drops whatever stands in the top byte, which is not part of the colour.
constexpr std::uint32_t blue_of(Colour c) { return (c >> 16) & 0xFF; }

// The classic 16-colour palette.
inline constexpr std::array<Colour, 16> palette = {
    rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255),
};

namespace colours {
inline constexpr Colour black = palette[0];
inline constexpr Colour light_blue = palette[9];
inline constexpr Colour light_green = palette[10];
inline constexpr Colour light_cyan = palette[11];
inline constexpr Colour light_red = palette[12];
inline constexpr Colour light_yellow = palette[14];
inline constexpr Colour bright_white = palette[15];

inline constexpr Colour bark_brown = 18834;  // (146, 73, 0)
inline constexpr Colour ochre = 31170;       // (194, 121, 0)
inline constexpr Colour grey = 10526880;     // (160, 160, 160)
inline constexpr Colour white = 16777215;
}  // namespace colours

// Ties the decimal values to their parts, so a mistyped digit stops the build.
static_assert(colours::bark_brown == rgb(146, 73, 0));
static_assert(colours::ochre == rgb(194, 121, 0));
static_assert(colours::grey == rgb(160, 160, 160));
