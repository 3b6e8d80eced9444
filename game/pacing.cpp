#include "pacing.h"

#include "tick_arithmetic.h"

void wait(Platform& platform, InputHandlers& handlers, std::int32_t Bt, std::int32_t Wt) {
  if (Wt <= 0) return;
  const auto base = static_cast<std::uint32_t>(Bt);
  const auto span = static_cast<std::uint32_t>(Wt);
  // Blocks for events up to the deadline instead of spinning on the tick.
  while (ticks_since(base, platform.tick()) < span) platform.pump_until(base + span, handlers);
}
