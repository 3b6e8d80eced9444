#include "relative_motion.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

#include <cmath>

#include "x_server.h"

RelativeMotion::~RelativeMotion() {
  if (watching_) SDL_DelEventWatch(watch, this);
}

void RelativeMotion::follow(const XServer& x, int device, int xinput_opcode) {
  if (event_type_ == 0) {
    event_type_ = SDL_RegisterEvents(1);
    if (event_type_ == static_cast<std::uint32_t>(-1)) {
      event_type_ = 0;
      return;
    }
  }
  start_watching();
  device_ = device;
  opcode_ = xinput_opcode;
  x_ = &x;
  // SDL selects the raw motion of the master pointer, which reaches its
  // connection twice while its grab holds the pointer, through the grab and
  // through the root window, and the two copies are alike in every field.
  // The device's own motion, selected here, comes once: no grab holds it.
  select_motion(true);
  // An event carries the count of requests the server had handled when it
  // made it: motion before this point is already where the pointer is.
  first_serial_ = NextRequest(x.display);
  rest_x_ = rest_y_ = 0;
  following_ = true;
}

void RelativeMotion::start_watching() {
  // The raw events come on SDL's own connection, whose data is there only
  // while SDL hands on the event: read then, in SDL's watch.
  if (!watching_) SDL_AddEventWatch(watch, this);
  watching_ = true;
}

void RelativeMotion::watch_devices(int xinput_opcode, int relative, int positions) {
  opcode_ = xinput_opcode;
  relative_device_ = relative;
  positions_device_ = positions;
  start_watching();
}

void RelativeMotion::stop() {
  if (following_) select_motion(false);
  following_ = false;
}

void RelativeMotion::select_motion(bool on) {
  unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
  if (on) XISetMask(bits, XI_RawMotion);
  XIEventMask mask{device_, sizeof bits, bits};
  XISelectEvents(x_->display, x_->root(), &mask, 1);
}

std::optional<PointXY> RelativeMotion::moved_by(const SDL_Event& event) const {
  if (event_type_ == 0 || event.type != event_type_) return std::nullopt;
  return PointXY{event.motion.xrel, event.motion.yrel};
}

int RelativeMotion::watch(void* self, SDL_Event* event) {
  // Window system events come only from the game's thread, which the state
  // belongs to; SDL's audio thread may hand on others.
  if (event->type != SDL_SYSWMEVENT) return 0;
  auto& motion = *static_cast<RelativeMotion*>(self);
  if (event->syswm.msg == nullptr || event->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XGenericEventCookie& cookie = event->syswm.msg->msg.x11.event.xcookie;
  if (cookie.type != GenericEvent || cookie.extension != motion.opcode_ ||
      cookie.evtype != XI_RawMotion || cookie.data == nullptr) {
    return 0;
  }
  const auto& raw = *static_cast<const XIRawEvent*>(cookie.data);
  if (motion.following_ && raw.deviceid == motion.device_) {
    motion.raw_motion(cookie.data);
  } else if (raw.sourceid != 0) {  // an older libXi leaves it 0
    // SDL's selection, the master pointer's motion, names the device it
    // came through. Xwayland passes a motion on through its relative
    // device when the compositor gives one, else through its pointer.
    if (raw.sourceid == motion.positions_device_) motion.by_positions_ = true;
    if (raw.sourceid == motion.relative_device_) motion.by_positions_ = false;
  }
  return 0;
}

void RelativeMotion::raw_motion(const void* raw_event) {
  const auto& raw = *static_cast<const XIRawEvent*>(raw_event);
  if (static_cast<long>(raw.serial - first_serial_) < 0) return;
  // The values follow the mask, one for each axis set; axes 0 and 1 are x and
  // y. They are the accelerated motion (raw_values holds the unaccelerated).
  double moved[2] = {0, 0};
  const double* value = raw.valuators.values;
  for (int axis = 0; axis < raw.valuators.mask_len * 8; ++axis) {
    if (!XIMaskIsSet(raw.valuators.mask, axis)) continue;
    if (axis < 2) moved[axis] = *value;
    ++value;
  }
  rest_x_ += moved[0];
  rest_y_ += moved[1];
  const double whole_x = std::floor(rest_x_), whole_y = std::floor(rest_y_);
  if (whole_x == 0 && whole_y == 0) return;
  rest_x_ -= whole_x;
  rest_y_ -= whole_y;
  SDL_Event queued{};
  queued.type = event_type_;
  queued.motion.xrel = static_cast<Sint32>(whole_x);
  queued.motion.yrel = static_cast<Sint32>(whole_y);
  // Added straight to the queue: pushing it would call this watch again.
  SDL_PeepEvents(&queued, 1, SDL_ADDEVENT, 0, 0);
}
