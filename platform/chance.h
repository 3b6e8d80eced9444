#pragma once

#include <cstdint>
#include <random>

// The game's random numbers: uniform floats in [0, 1).
class Chance {
 public:
  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // 24 random bits scaled by 2^-24: every value is exact in a float and the
  // largest is 1 - 2^-24, so floor(chance * n) never reaches n.
  float next() { return from_bits(engine_()); }
  static constexpr float from_bits(std::uint64_t bits) {
    return static_cast<float>(bits >> 40) * 0x1p-24f;
  }

 private:
  std::mt19937_64 engine_{0};
};
