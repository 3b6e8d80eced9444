// Preloaded into the game by tools/bench_sound.py: every fwrite reaches its
// file at once. SDL's disk audio driver writes each buffer through stdio, so
// without this a reader would see the samples only when stdio's buffer fills,
// several buffers later.
#include <dlfcn.h>

#include <cstdio>

extern "C" std::size_t fwrite(const void* data, std::size_t size, std::size_t count,
                              std::FILE* file) {
  using Write = std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);
  static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "fwrite"));
  const std::size_t written = real(data, size, count, file);
  std::fflush(file);
  return written;
}
