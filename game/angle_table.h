#pragma once

#include <array>

#include "game_record.h"

// The cosines and sines of the only angles the game turns by, kept as exact
// constants: each is what the GNU C library's std::cos and std::sin give for
// its angle (a test checks every bit). As literals they draw the same pixels
// whatever maths library a platform has (the Windows one differs in the last
// bits), and the game never brings in the library's sine code and tables,
// about a quarter of a megabyte of memory.
struct CosSin {
  double cos;
  double sin;
};

// The axe head's positions: position i is at the angle (swing_steps - 1 - i)
// times a step of 225/16 degrees, the step in radians rounded to single
// precision, as the table was tuned with it.
inline constexpr std::array<CosSin, swing_positions> swing_angles = {{
    {-0x1.b7283571792a5p-1, -0x1.073877b1e1d7ap-1}, {-0x1.e9f4160419e2fp-1, -0x1.29405f0513b9bp-2},
    {-0x1.ff621e4f66fb1p-1, -0x1.91f640c540bbfp-5}, {-0x1.f6297ca81054bp-1, 0x1.8f8b8aa416473p-3},
    {-0x1.ced7ae9439709p-1, 0x1.b5d1038486c9cp-2},  {-0x1.8bc805c47d3dfp-1, 0x1.44cf3371258dp-1},
    {-0x1.30ff7ec03995ap-1, 0x1.9b3e05475db27p-1},  {-0x1.87de28431414cp-2, 0x1.d906bd6572e87p-1},
    {-0x1.2c8102deedb39p-3, 0x1.fa755816e2511p-1},  {0x1.917a72b9e49ffp-4, 0x1.fd88da271de46p-1},
    {0x1.58f9a8ba303c1p-2, 0x1.e212101086598p-1},   {0x1.1c73b4170f929p-1, 0x1.a9b6623df4073p-1},
    {0x1.7b5df271e101bp-1, 0x1.57d692f5d33e8p-1},   {0x1.c38b2f3b3e054p-1, 0x1.e2b5d2fcbdb95p-2},
    {0x1.f0a7efc2352f6p-1, 0x1.f19f97213c0d5p-3},   {0x1p+0, 0x0p+0},
    {0x1.f0a7efc2352f6p-1, -0x1.f19f97213c0d5p-3},  {0x1.c38b2f3b3e054p-1, -0x1.e2b5d2fcbdb95p-2},
    {0x1.7b5df271e101bp-1, -0x1.57d692f5d33e8p-1},  {0x1.1c73b4170f929p-1, -0x1.a9b6623df4073p-1},
    {0x1.58f9a8ba303c1p-2, -0x1.e212101086598p-1},  {0x1.917a72b9e49ffp-4, -0x1.fd88da271de46p-1},
    {-0x1.2c8102deedb39p-3, -0x1.fa755816e2511p-1}, {-0x1.87de28431414cp-2, -0x1.d906bd6572e87p-1},
    {-0x1.30ff7ec03995ap-1, -0x1.9b3e05475db27p-1}, {-0x1.8bc805c47d3dfp-1, -0x1.44cf3371258dp-1},
    {-0x1.ced7ae9439709p-1, -0x1.b5d1038486c9cp-2}, {-0x1.f6297ca81054bp-1, -0x1.8f8b8aa416473p-3},
    {-0x1.ff621e4f66fb1p-1, 0x1.91f640c540bbfp-5},  {-0x1.e9f4160419e2fp-1, 0x1.29405f0513b9bp-2},
    {-0x1.b7283571792a5p-1, 0x1.073877b1e1d7ap-1},  {-0x1.6a09e80e4f7f3p-1, 0x1.6a09e4c197f88p-1},
}};

// The felling's frames: frame f turns the tree by f times 10 degrees, the
// angle in radians rounded to single precision.
inline constexpr std::array<CosSin, 10> felling_angles = {{
    {0x1p+0, 0x0p+0},
    {0x1.f838b8cfa48ccp-1, 0x1.63a1a734e96d9p-3},
    {0x1.e11f6442f82d6p-1, 0x1.5e3a86a4b1cf1p-2},
    {0x1.bb67ae46f065cp-1, 0x1.0000006c6422dp-1},
    {0x1.8836fa9d18171p-1, 0x1.491b749e1d9ecp-1},
    {0x1.491b7506b2987p-1, 0x1.8836fa4556e5ap-1},
    {0x1.fffffe4e6f746p-2, 0x1.bb67af02ad942p-1},
    {0x1.5e3a87a545a4p-2, 0x1.e11f641446b29p-1},
    {0x1.63a1ad3f25905p-3, 0x1.f838b88b7b668p-1},
    {-0x1.777a5cf72ceccp-25, 0x1.ffffffffffff7p-1},
}};
