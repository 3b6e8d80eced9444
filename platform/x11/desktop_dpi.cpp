/*
 * Looks Xft.dpi up in the resource string Xlib fetched when the display was opened, and falls back
 * to 96.
 */
#include "desktop_dpi.h"

#include <X11/Xresource.h>

#include <cstdlib>

#include "x_server.h"

namespace x11 {

double desktop_dpi(const XServer& x) {
  constexpr double standard = 96;
  const char* resources = XResourceManagerString(x.display);
  if (resources == nullptr) return standard;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  double dpi = standard;
  char* type = nullptr;
  XrmValue value{};
  if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = std::atof(value.addr);
  }
  // value.addr points into the database, so the text is parsed before this.
  if (db) XrmDestroyDatabase(db);
  return dpi;
}

}  // namespace x11
