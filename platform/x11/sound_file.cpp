/*
 * Turns a sound's path into samples in the play format, or null. The file is first read whole into
 * memory under a size cap, then SDL parses it as WAV from there, its playing time is checked, and
 * SDL converts it where its format differs. Refusals print a line through refuse; a failed open,
 * parse or conversion gives null without one.
 */
#include "sound_file.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "error_line.h"

namespace {

void refuse(const std::string& path, const std::string& why) {
  error_line("the sound " + path + " " + why + "; it stays silent");
}

// The limit as the refusal names it.
constexpr std::size_t mebibyte = std::size_t{1} << 20;
// Keeps the division below exact, so the message names the true limit: 16777216 / 1048576 gives
// "16 MiB".
static_assert(sound_format::max_file_bytes % mebibyte == 0);
std::string size_limit() {
  return std::to_string(sound_format::max_file_bytes / mebibyte) + " MiB";
}

// The whole file, when it is a regular file within the size limit.
std::optional<std::vector<std::uint8_t>> read_regular_file(const std::string& path) {
  // Non-blocking: opening a FIFO for reading would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;  // missing: silent, as without sounds
  std::optional<std::vector<std::uint8_t>> bytes;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refuse(path, "is not a regular file");
  } else if (static_cast<std::size_t>(st.st_size) > sound_format::max_file_bytes) {
    refuse(path, "is larger than " + size_limit());
  } else {
    bytes.emplace(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // An early end or a read error leaves got short; the unread zero bytes are cut off.
    bytes->resize(got);
  }
  close(fd);
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> load_sound_file(const std::string& path) {
  const auto file = read_regular_file(path);
  if (!file || file->empty()) return std::nullopt;
  SDL_AudioSpec source{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // SDL reads from the vector in place, so file must outlive the load. The size cap keeps the cast
  // to int in range.
  SDL_RWops* in = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
  if (SDL_LoadWAV_RW(in, 1, &source, &buffer, &length) == nullptr) return std::nullopt;

  // Bytes per second: 44100 Hz, 2 channels and 16 bits give 176400, so 60 seconds are 10584000
  // bytes.
  const auto source_rate =
      static_cast<double>(source.freq) * source.channels * (SDL_AUDIO_BITSIZE(source.format) / 8);
  std::optional<std::vector<std::uint8_t>> samples;
  if (source_rate <= 0 || length / source_rate > sound_format::max_seconds) {
    refuse(path, "is longer than a minute");
  } else {
    SDL_AudioCVT cvt{};
    const int needed =
        SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_S16SYS,
                          sound_format::channels, sound_format::frequency);
    if (needed == 0) {
      samples.emplace(buffer, buffer + length);
    } else if (needed > 0) {
      // SDL converts in place and intermediate steps may outgrow the input, so the buffer is
      // len_mult times its length; len_cvt then gives the final size.
      samples.emplace(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
      std::memcpy(samples->data(), buffer, length);
      cvt.buf = samples->data();
      cvt.len = static_cast<int>(length);
      if (SDL_ConvertAudio(&cvt) == 0) {
        samples->resize(static_cast<std::size_t>(cvt.len_cvt));
      } else {
        samples.reset();
      }
    }
  }
  SDL_FreeWAV(buffer);
  if (samples && samples->empty()) samples.reset();
  return samples;
}
