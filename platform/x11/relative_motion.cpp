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
  // The raw events come on SDL's own connection, whose data is there only
  // while SDL hands on the event: read then, in SDL's watch.
  if (!watching_) SDL_AddEventWatch(watch, this);
  watching_ = true;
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
  if (!motion.following_ || event->syswm.msg == nullptr ||
      event->syswm.msg->subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  const XGenericEventCookie& cookie = event->syswm.msg->msg.x11.event.xcookie;
  if (cookie.type == GenericEvent && cookie.extension == motion.opcode_ &&
      cookie.evtype == XI_RawMotion && cookie.data != nullptr) {
    motion.raw_motion(cookie.data);
  }
  return 0;
}

void RelativeMotion::raw_motion(const void* raw_event) {
  const auto& raw = *static_cast<const XIRawEvent*>(raw_event);
  if (raw.deviceid != device_ || static_cast<long>(raw.serial - first_serial_) < 0) return;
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
