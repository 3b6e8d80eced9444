// Preloaded into the game by tools/bench_sound.py: every fwrite reaches its
// file at once. SDL's disk audio driver writes each buffer through stdio, so
// without this a reader would see the samples only when stdio's buffer fills,
// several buffers later.
//
// With MARUTAWARI_SOUND_REQUESTS naming a file, the moment the game asks for
// each sound is noted there too, as CLOCK_MONOTONIC nanoseconds, one a line:
// between strokes the game holds the silent device's lock, and a sound's
// request lets it go (SDL_UnlockAudioDevice).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

extern "C" std::size_t fwrite(const void* data, std::size_t size, std::size_t count,
                              std::FILE* file) {
  using Write = std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);
  static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "fwrite"));
  const std::size_t written = real(data, size, count, file);
  std::fflush(file);
  return written;
}

extern "C" void SDL_UnlockAudioDevice(std::uint32_t device) {
  using Unlock = void (*)(std::uint32_t);
  static const auto real = reinterpret_cast<Unlock>(dlsym(RTLD_NEXT, "SDL_UnlockAudioDevice"));
  static const int notes = [] {
    const char* path = std::getenv("MARUTAWARI_SOUND_REQUESTS");
    return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  }();
  if (notes >= 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string line =
        std::to_string(static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec) + "\n";
    if (write(notes, line.data(), line.size()) < 0) {
      // A note lost: that stroke is left out of the figures.
    }
  }
  real(device);
}
