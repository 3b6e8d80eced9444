#include "clock.h"

#include <windows.h>

Clock::Clock() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  frequency_ = f.QuadPart > 0 ? f.QuadPart : 1;
  timeBeginPeriod(1);
  // High resolution where Windows has it (10 1803 and later).
  constexpr DWORD high_resolution = 0x2;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
  timer_ = CreateWaitableTimerExW(
      nullptr, nullptr, CREATE_WAITABLE_TIMER_MANUAL_RESET | high_resolution, TIMER_ALL_ACCESS);
  if (timer_ == nullptr) timer_ = CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

Clock::~Clock() {
  if (timer_) CloseHandle(timer_);
  timeEndPeriod(1);
}

void Clock::wait_for_messages(std::int64_t us) const {
  if (us <= 0) return;
  LARGE_INTEGER due;
  due.QuadPart = -us * 10;  // relative, in 100 ns units
  HANDLE timer = timer_;
  if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    // The time-out only guards against a timer that never fires.
    MsgWaitForMultipleObjectsEx(1, &timer, static_cast<DWORD>(us / 1000 + 2), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  } else {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(us / 1000), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

std::int64_t Clock::now_us() const {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  // Split to keep the product far from overflow at any counter frequency.
  const std::int64_t seconds = c.QuadPart / frequency_;
  const std::int64_t rest = c.QuadPart % frequency_;
  return seconds * 1'000'000 + rest * 1'000'000 / frequency_;
}
