#pragma once

#include <cstdint>

#include "platform.h"

// Waits until Wt milliseconds have passed since the tick Bt, keeping the
// window alive meanwhile: events are delivered and the screen is refreshed.
// Returns at once, without pumping, when the time has already passed. The
// difference is taken modulo 2^32, so a wrap of the tick does no harm.
void wait(Platform& platform, InputHandlers& handlers, std::int32_t Bt, std::int32_t Wt);
