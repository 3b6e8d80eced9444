#include "sound_player.h"

#include <SDL.h>

#include <cstring>

namespace {
// The game's own sounds are made in this format, so a device that takes it
// plays their samples unchanged.
constexpr int sound_frequency = 22050;
constexpr std::uint8_t sound_channels = 1;
}  // namespace

SoundPlayer::SoundPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = sound_frequency;
  want.format = AUDIO_S16SYS;
  want.channels = sound_channels;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return;  // no device: the game plays in silence
  frequency_ = have.freq;
  format_ = have.format;
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
}

SoundPlayer::~SoundPlayer() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

const std::vector<std::uint8_t>* SoundPlayer::samples_of(const std::string& path) {
  if (auto it = decoded_.find(path); it != decoded_.end()) return &it->second;
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &format, &buffer, &length) == nullptr) return nullptr;

  SDL_AudioCVT cvt{};
  const int needed = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, format_,
                                       channels_, frequency_);
  std::vector<std::uint8_t> samples;
  if (needed == 0) {
    samples.assign(buffer, buffer + length);
  } else if (needed > 0) {
    samples.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(samples.data(), buffer, length);
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) == 0) {
      samples.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
      samples.clear();
    }
  }
  SDL_FreeWAV(buffer);
  if (samples.empty()) return nullptr;
  // Only files that decoded are kept; a missing one is looked for again next time.
  return &decoded_.emplace(path, std::move(samples)).first->second;
}

void SoundPlayer::play(const std::string& path) {
  if (device_ == 0) return;
  const std::vector<std::uint8_t>* samples = samples_of(path);
  if (samples == nullptr) return;
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples->data(), static_cast<Uint32>(samples->size()));
}
