#pragma once

struct XServer;

namespace x11 {
// The desktop's dots per inch from the Xft.dpi resource, 96 where it sets none.
double desktop_dpi(const XServer& x);
}  // namespace x11
