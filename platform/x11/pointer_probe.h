#pragma once

#include <optional>

#include "point_xy.h"

struct XServer;

// What the X server says about the pointer beyond what SDL asks it.
namespace x11 {
// The X server's own pointer position; none while the pointer is on another
// screen of the server. SDL's cached global mouse state is not refreshed by
// pointer moves that other programs inject.
std::optional<PointXY> pointer(const XServer& x);
// Xwayland, where a warp only moves the server's own copy of the pointer.
// Xwayland 22.1 has no extension to ask; its input devices carry its name,
// once the compositor's seat has any.
struct XwaylandInput {
  bool found = false;
  // The XInput2 device through which it passes on the compositor's relative
  // pointer motion, 0 when it has none, and the extension's opcode.
  int relative_pointer = 0;
  // The device through which it passes on the pointer's positions; 0 when
  // it has none.
  int pointer = 0;
  int xinput_opcode = 0;
};
XwaylandInput xwayland(const XServer& x);
// Whether another client holds the pointer in an active grab: a grab of our
// own (given back at once) is refused. Only while the game holds none.
bool pointer_held_elsewhere(const XServer& x);
}  // namespace x11
