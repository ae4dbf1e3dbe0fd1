// The toolkit's clock: the processor's time-stamp counter.
#pragma once

#include <cstdint>

namespace toolkit {

// Measured against the firmware's Stall on the first call.
uint64_t GetTscTicksPerSecond();

uint64_t TicksToMilliseconds(uint64_t ticks);
uint64_t TicksToNanoseconds(uint64_t ticks);

uint64_t NowMilliseconds();

}  // namespace toolkit
