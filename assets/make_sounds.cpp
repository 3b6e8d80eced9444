// Synthesises the game's two sounds, the same bytes on every run:
//   make_sounds DIR  writes the hit and the miss into DIR, under their names in sound_files.h
// A hit is a short dry knock of wood; a miss is a short airy swish.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "sound_files.h"

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

// A fixed linear congruential generator, so the noise never changes.
struct Noise {
  std::uint32_t state = 0x2545F491u;
  double next() {
    // Unsigned arithmetic wraps modulo 2^32, as the generator needs. The top 24 bits divided by
    // 2^23, less 1, give values from -1 up to just below 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

std::vector<double> knock() {
  const int n = rate * 160 / 1000;
  std::vector<double> s(static_cast<std::size_t>(n));
  Noise noise;
  // Each row is a frequency in hertz, an amplitude and a decay time in seconds: the 310 Hz tone
  // falls to about 37% after 0.030 s.
  const double partials[][3] = {{310, 1.0, 0.030}, {720, 0.6, 0.018}, {1480, 0.35, 0.010}};
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0;
    for (const auto& p : partials) v += p[1] * std::exp(-t / p[2]) * std::sin(2 * pi * p[0] * t);
    v += 0.8 * std::exp(-t / 0.002) * noise.next();  // the strike itself
    // The amplitudes sum to 2.75, so a sample stays within about 1.24; write_wav clips what passes
    // 1.
    s[static_cast<std::size_t>(i)] = 0.45 * v;
  }
  return s;
}

std::vector<double> swish() {
  const int n = rate * 380 / 1000;
  std::vector<double> s(static_cast<std::size_t>(n));
  Noise noise;
  double low = 0, lower = 0;
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / n;
    // A band of noise whose centre rises and falls as the blade passes.
    const double centre = 600 + 2400 * std::sin(pi * u);
    // Low-pass coefficients, recomputed as the centre moves between 600 and 3000 Hz; both stay
    // between 0 and 1, which keeps the filters stable.
    const double a = 1 - std::exp(-2 * pi * centre / rate);
    const double b = 1 - std::exp(-2 * pi * centre * 0.35 / rate);
    const double x = noise.next();
    low += a * (x - low);
    // Smooths low again at 0.35 of the cutoff; subtracting the result removes the deepest noise
    // and leaves a band.
    lower += b * (low - lower);
    // Zero at the start and nearly zero at the end, so neither end clicks.
    const double envelope = std::pow(std::sin(pi * u), 2.0) * (1 - 0.3 * u);
    s[static_cast<std::size_t>(i)] = 1.6 * envelope * (low - lower);
  }
  return s;
}

// Low byte first, as WAV stores numbers, whatever the machine's own byte order.
void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool write_wav(const std::string& path, const std::vector<double>& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
  // header, then the samples.
  put32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, data_bytes);
  for (double v : samples) {
    // Unclipped, 1.2 would scale to 39320 and wrap to a negative 16-bit sample.
    const double clipped = std::fmax(-1.0, std::fmin(1.0, v));
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767))));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const auto file = [&](std::string_view name) { return dir + "/" + std::string(name); };
  if (!write_wav(file(sound_files::hit), knock()) || !write_wav(file(sound_files::miss), swish())) {
    std::fprintf(stderr, "make_sounds: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
