/*
 * Publishes one caption through several window properties on SDL's own X connection: Xlib converts
 * it for the two older names, and the UTF-8 bytes go out unchanged as a third.
 */
#include "window_names.h"

#include <X11/Xutil.h>

#include <cstring>

#include "x_server.h"

void name_window(const XServer& x, const char* caption) {
  Display* display = x.display;
  const Window xwindow = x.window;
  // Converted from UTF-8 by Xlib's own tables, whatever the locale is.
  char* list[] = {const_cast<char*>(caption)};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) == Success) {
    XSetWMName(display, xwindow, &text);
    XSetWMIconName(display, xwindow, &text);
    XFree(text.value);
  }
  const Atom utf8 = x.atom("UTF8_STRING");
  // Format 8 counts single bytes, so strlen gives the length, without the closing zero.
  XChangeProperty(display, xwindow, x.atom("_NET_WM_ICON_NAME"), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption),
                  static_cast<int>(std::strlen(caption)));
}
