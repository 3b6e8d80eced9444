#include "glyph_keeping.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Larger than anything the game keeps: a bigger file is not ours.
constexpr off_t largest_file = 1 << 20;

// The per-user cache folder of the XDG base directories.
std::string cache_folder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/marutawari";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/marutawari";
  return {};
}

// The font file as it is now; empty when it cannot be looked at.
std::string identity(const std::string& font_path) {
  struct stat info {};
  if (stat(font_path.c_str(), &info) != 0) return {};
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "%llu %llu %lld %lld %ld\n",
                static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
                static_cast<long long>(info.st_mtim.tv_sec),
                static_cast<long>(info.st_mtim.tv_nsec));
  return "font " + font_path + "\n" + numbers;
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> kept_glyphs_for(const std::string& font_path) {
  const std::string folder = cache_folder();
  const std::string expected = identity(font_path);
  if (folder.empty() || expected.empty()) return std::nullopt;
  // Not blocking, and only a plain file: whatever else stands there is ignored.
  const int fd = open((folder + "/glyphs").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::vector<std::uint8_t> bytes;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= largest_file) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  if (bytes.size() < expected.size() ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), expected.size()) != expected) {
    return std::nullopt;
  }
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(expected.size()));
  return bytes;
}

void keep_glyphs_for(const std::string& font_path, std::span<const std::uint8_t> glyphs) {
  const std::string folder = cache_folder();
  const std::string header = identity(font_path);
  if (folder.empty() || header.empty() || glyphs.empty()) return;
  // The folder and its parents, private to the user as the XDG rules ask.
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  // Written aside and renamed into place: a run that reads it at the same
  // moment sees the old file or the new one, never half of one.
  std::string temporary = folder + "/glyphs.XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return;
  const bool written =
      write_all(fd, reinterpret_cast<const std::uint8_t*>(header.data()), header.size()) &&
      write_all(fd, glyphs.data(), glyphs.size());
  if (close(fd) != 0 || !written || rename(temporary.c_str(), (folder + "/glyphs").c_str()) != 0) {
    unlink(temporary.c_str());
  }
}
