#pragma once

#include <cstdint>

#include "tick_arithmetic.h"

// When input events arrived, on the game's tick, from the stamps the window
// system put on them. Its clock may differ from ours (a remote display) by an
// unknown amount; an event is never read before it was stamped, so the
// smallest lag seen between stamp and reading is the best guess of the
// difference.
class EventArrival {
 public:
  // An event stamped `stamp` on the window system's clock, read at `now`.
  // The result is never after `now`.
  std::uint32_t note(std::uint32_t stamp, std::uint32_t now) {
    const std::int32_t lag = ticks_after(now, stamp);
    if (!known_ || lag < offset_) offset_ = lag;
    known_ = true;
    latest_ = stamp + static_cast<std::uint32_t>(offset_);
    return latest_;
  }
  // The arrival of the last event noted.
  std::uint32_t latest() const { return latest_; }

 private:
  bool known_ = false;
  std::int32_t offset_ = 0;
  std::uint32_t latest_ = 0;
};
