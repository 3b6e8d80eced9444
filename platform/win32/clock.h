#pragma once

#include <cstdint>

#include "tick_arithmetic.h"

// The game's millisecond tick, from the performance counter. GetTickCount
// moves in 10-16 ms jumps, far too coarse for 50 ms steps.
class Clock {
 public:
  // Also asks Windows for 1 ms timer resolution for the whole process, so
  // waits wake within a millisecond of their time-out.
  Clock();
  ~Clock();
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  // Blocks until a message for this thread arrives or about `us`
  // microseconds have passed, whichever is first.
  void wait_for_messages(std::int64_t us) const;

  // Microseconds since an arbitrary start.
  std::int64_t now_us() const;
  // Milliseconds, wrapping at 2^32.
  std::uint32_t tick() const { return static_cast<std::uint32_t>(now_us() / 1000); }
  // Microseconds until the tick first reads `deadline`; zero or less once it has.
  std::int64_t until(std::uint32_t deadline) const { return until(deadline, now_us()); }
  // The same from a given time: the tick wraps, so a deadline is taken to be
  // at most 2^31 ms ahead or behind.
  static constexpr std::int64_t until(std::uint32_t deadline, std::int64_t now_us) {
    const auto ms = static_cast<std::uint32_t>(now_us / 1000);
    const std::int32_t ahead = ticks_after(deadline, ms);
    return static_cast<std::int64_t>(ahead) * 1000 - now_us % 1000;
  }

 private:
  std::int64_t frequency_ = 1;
  // A wait's own time-out is counted in whole milliseconds and, under wine,
  // can end several late; a waitable timer is set to the microsecond and
  // keeps its time.
  void* timer_ = nullptr;
};
