#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Plays WAV files on SDL's default audio device. Without a device it stays
// silent; a file that cannot be read plays nothing.
class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts the file at once, cutting off whatever is still playing.
  void play(const std::string& path);

 private:
  const std::vector<std::uint8_t>* samples_of(const std::string& path);

  std::uint32_t device_ = 0;
  int frequency_ = 0;
  std::uint16_t format_ = 0;
  std::uint8_t channels_ = 0;
  // Decoded once per file, in the device's format.
  std::unordered_map<std::string, std::vector<std::uint8_t>> decoded_;
};
