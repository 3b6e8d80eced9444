#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The window icon, our own pixel art: an upright axe beside a small tree, in
// the 16-colour palette on a transparent background. One character a pixel.
namespace icon_art {

struct Ink {
  char key;
  std::uint8_t r, g, b;
};

// '.' is transparent.
inline constexpr std::array<Ink, 8> inks = {{
    {'K', 0, 0, 0},        // outline
    {'S', 192, 192, 192},  // blade
    {'W', 255, 255, 255},  // edge of the blade
    {'B', 128, 128, 0},    // handle
    {'R', 128, 0, 0},      // grip
    {'L', 0, 255, 0},      // leaves
    {'G', 0, 128, 0},      // leaves in shade
    {'Y', 128, 128, 0},    // trunk
}};

// The rows are the picture: keep them as drawn.
// clang-format off
inline constexpr std::array<std::string_view, 32> pixels_32 = {
    "................................",
    "................................",
    ".......KK.......................",
    ".....KKSSK..............K.......",
    "....KSSWSK.............KLK......",
    "...KSSWSSKK...........KLLGK.....",
    "...KSWSSSKBK..........KLLGK.....",
    "..KSSWSSSKBK.........KLLLGGK....",
    "..KSWSSSSKBK.........KLLLLGK....",
    "..KSWSSSSKBK........KLLLLLGGK...",
    "..KSWSSSSKBK........KLLLLLLGK...",
    "..KSSWSSSKBK.......KLLLLLLLGGK..",
    "...KSSWSSKBK.......KKKLLLLGKKK..",
    "...KSSSSSKBK.........KLLLLGGK...",
    "....KSSSSKBK........KLLLLLLGK...",
    ".....KKSSKBK........KLLLLLLGGK..",
    ".......KKKBK.......KLLLLLLLLGK..",
    ".........KBK.......KLLLLLLLLGGK.",
    ".........KBK......KLLLLLLLLLLGK.",
    ".........KBK......KKKKLLLLGKKKK.",
    ".........KBK.........KKYYKK.....",
    ".........KBK...........KYYK.....",
    ".........KBK...........KYYK.....",
    ".........KBK...........KYYK.....",
    ".........KBK...........KYYK.....",
    ".........KBK...........KYYK.....",
    ".........KBK...........KYYK.....",
    ".........KBK..........KKYYKK....",
    ".........KRK.........KYYYYYYK...",
    ".........KRK.........KKKKKKKK...",
    "..........K.....................",
    "................................",
};

inline constexpr std::array<std::string_view, 16> pixels_16 = {
    "................",
    "....KK..........",
    "..KKSSK.....K...",
    ".KSWSSKK...KLK..",
    ".KSWSSKB..KLLGK.",
    ".KSWSSKB..KLLGK.",
    "..KSSKKB.KLLLLGK",
    "...KK.KB.KKLLGKK",
    "......KB..KLLLGK",
    "......KB.KLLLLGK",
    "......KB.KKKLKKK",
    "......KB...KYK..",
    "......KB...KYK..",
    "......KR...KYK..",
    "......KR..KYYYK.",
    ".......K..KKKKK.",
};

// clang-format on

}  // namespace icon_art
