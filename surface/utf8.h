#pragma once

#include <cstddef>
#include <string_view>

// Decodes the next code point of `text` at `pos` and advances `pos`. A
// malformed byte decodes as U+FFFD, so bad text still draws something.
// Inline: the build-time glyph generator decodes the printed texts with it.
inline char32_t next_code_point(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07u;
  } else {
    return U'\uFFFD';
  }
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (byte(pos++) & 0x3Fu);
  }
  return cp;
}
