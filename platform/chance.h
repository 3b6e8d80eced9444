#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <utility>

// The game's random numbers: uniform floats in [0, 1). The game keeps one,
// seeded from the platform's clock_seed().
class Chance {
 public:
  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // 24 random bits scaled by 2^-24: every value is exact in a float and the
  // largest is 1 - 2^-24, so floor(chance * n) never reaches n.
  float next() {
    if (!first_.empty()) {
      const float v = first_.front();
      first_.pop_front();
      return v;
    }
    return from_bits(engine_());
  }
  static constexpr float from_bits(std::uint64_t bits) {
    return static_cast<float>(bits >> 40) * 0x1p-24f;
  }
  // Numbers next() hands out before the generator's own, in order: a test
  // chooses where a throw goes with them.
  void hand_out_first(std::deque<float> numbers) { first_ = std::move(numbers); }

 private:
  std::mt19937_64 engine_{0};
  std::deque<float> first_;
};
