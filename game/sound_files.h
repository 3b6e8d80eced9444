#pragma once

#include <string_view>

// The two sounds, as files in the program's directory. The build makes them
// under these names.
namespace sound_files {
inline constexpr std::string_view hit = "tobaru-hit.wav";
inline constexpr std::string_view miss = "tobaru-suka.wav";
}  // namespace sound_files
