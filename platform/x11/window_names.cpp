#include "window_names.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "x_server.h"

namespace {

// The caption as COMPOUND_TEXT in the character sets Japanese text is
// written in: ASCII on the left half, JIS X 0208 designated to the right
// half (ESC $ ) B), each of its characters two bytes with the high bit set,
// as EUC-JP writes them too. Xlib's own conversion takes the first set of
// the game's locale that holds the characters: GB2312 in the C locale,
// which a tool in a Japanese locale prints as escapes. None when a
// character is in neither set.
std::optional<std::string> japanese_compound_text(const char* utf8) {
  const iconv_t to_euc = iconv_open("EUC-JP", "UTF-8");
  if (reinterpret_cast<std::intptr_t>(to_euc) == -1) return std::nullopt;
  std::string in(utf8);
  std::string out(2 * in.size(), '\0');  // EUC-JP never takes more bytes than UTF-8
  char* from = in.data();
  char* to = out.data();
  std::size_t from_left = in.size(), to_left = out.size();
  const bool converted =
      iconv(to_euc, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1) &&
      from_left == 0;
  iconv_close(to_euc);
  if (!converted) return std::nullopt;
  out.resize(out.size() - to_left);
  // EUC-JP's half-width kana and JIS X 0212 would need designations of their own.
  if (out.find_first_of("\x8e\x8f") != std::string::npos) return std::nullopt;
  const bool kanji = std::any_of(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; });
  return kanji ? "\x1b$)B" + out : out;
}

}  // namespace

void name_window(const XServer& x, const char* caption) {
  Display* display = x.display;
  const Window xwindow = x.window;
  if (const auto japanese = japanese_compound_text(caption)) {
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(japanese->data()));
    property.encoding = x.atom("COMPOUND_TEXT");
    property.format = 8;
    property.nitems = japanese->size();
    XSetWMName(display, xwindow, &property);
    XSetWMIconName(display, xwindow, &property);
  } else {
    // Converted from UTF-8 by Xlib's own tables, in the charsets of the locale.
    char* list[] = {const_cast<char*>(caption)};
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) == Success) {
      XSetWMName(display, xwindow, &text);
      XSetWMIconName(display, xwindow, &text);
      XFree(text.value);
    }
  }
  const Atom utf8 = x.atom("UTF8_STRING");
  XChangeProperty(display, xwindow, x.atom("_NET_WM_ICON_NAME"), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption),
                  static_cast<int>(std::strlen(caption)));
}
