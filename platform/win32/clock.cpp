#include "clock.h"

#include <windows.h>

Clock::Clock() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  frequency_ = f.QuadPart > 0 ? f.QuadPart : 1;
  timeBeginPeriod(1);
}

Clock::~Clock() { timeEndPeriod(1); }

std::int64_t Clock::now_us() const {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  // Split to keep the product far from overflow at any counter frequency.
  const std::int64_t seconds = c.QuadPart / frequency_;
  const std::int64_t rest = c.QuadPart % frequency_;
  return seconds * 1'000'000 + rest * 1'000'000 / frequency_;
}
