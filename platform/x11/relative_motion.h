#pragma once

#include <cstdint>
#include <optional>

#include "point_xy.h"

struct XServer;
union SDL_Event;

// The pointer's motion as Xwayland receives it from the compositor, already
// accelerated by the desktop: XInput2 raw events of Xwayland's relative
// pointer device. SDL's relative mode reads the motion off the X pointer
// instead, which its grab confines to the window (a move longer than half
// the window is cut short there) and whose first motion after SDL's warp to
// the window's centre it drops. Each raw motion is queued as an event of its
// own, in order with the buttons, so a release counts where the cursor stood.
class RelativeMotion {
 public:
  RelativeMotion() = default;
  ~RelativeMotion();
  RelativeMotion(const RelativeMotion&) = delete;
  RelativeMotion& operator=(const RelativeMotion&) = delete;

  // Follows the motion of XInput2 device `device` (extension `xinput_opcode`)
  // that the server makes from now on: none it made before this call counts.
  void follow(const XServer& x, int device, int xinput_opcode);
  void stop();
  bool following() const { return following_; }

  // Notes from now on which of Xwayland's devices the pointer's motion comes
  // through: `relative` when the compositor gives relative motion, or
  // `positions` when it gives positions alone.
  void watch_devices(int xinput_opcode, int relative, int positions);
  // Whether the pointer's last motion came as positions alone: an absolute
  // pointer (a remote desktop, a virtual machine's mouse integration, a
  // tablet), which sends nothing at all while relative mode holds it.
  bool by_positions() const { return by_positions_; }

  // The whole screen pixels one of the queued events moves by; none for any
  // other event.
  std::optional<PointXY> moved_by(const SDL_Event& event) const;

 private:
  static int watch(void* self, SDL_Event* event);
  void raw_motion(const void* raw_event);
  void start_watching();
  // Selects the device's raw motion on the root window, or no more of it.
  void select_motion(bool on);

  std::uint32_t event_type_ = 0;  // registered with SDL at the first follow
  bool watching_ = false;
  bool following_ = false;
  const XServer* x_ = nullptr;  // the server of the last follow
  int device_ = 0;
  int opcode_ = 0;
  int relative_device_ = 0, positions_device_ = 0;  // as watched
  bool by_positions_ = false;
  unsigned long first_serial_ = 0;  // the server's request count when following began
  double rest_x_ = 0, rest_y_ = 0;  // fractions of a pixel not yet queued
};
