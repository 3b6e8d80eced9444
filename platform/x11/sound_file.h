#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The format every sound is played in: the game's own sounds are made in it,
// so they play unchanged, and SDL converts for the hardware.
namespace sound_format {
inline constexpr int frequency = 22050;
inline constexpr std::uint8_t channels = 1;
// Larger files are not read: a minute and a half of CD-quality audio, where
// the game's own sounds are a few kilobytes.
inline constexpr std::size_t max_file_bytes = 16u << 20;
// Longer sounds are refused, so a decoded sound stays a few megabytes.
inline constexpr int max_seconds = 60;
}  // namespace sound_format

// Reads a WAV file and decodes it into the play format (16-bit samples).
// Only a regular file is opened for reading, so a FIFO or a device named like
// a sound never blocks. A missing file, or one that is not a WAV, gives null
// quietly; one that is not a regular file, larger than max_file_bytes or
// longer than max_seconds gives null and one line on standard error.
std::optional<std::vector<std::uint8_t>> load_sound_file(const std::string& path);
