#include "toolkit/core/loop/time_base.h"

#include <algorithm>
#include <bit>

#include "platform/firmware.h"
#include "platform/hardware.h"

namespace toolkit {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr size_t kMicrosecondsPerMillisecond = 1000;

uint64_t MeasureTicksPerSecond() {
  const uint64_t before = hardware::ReadTsc();
  (void)BootServices().Stall(kMicrosecondsPerMillisecond);  // Stall has no failure to give.
  return std::max<uint64_t>(hardware::ReadTsc() - before, 1) * kMillisecondsPerSecond;
}

uint64_t ConvertTicks(uint64_t ticks, uint64_t units_per_second) {
  // Any more bits and the remainder's product with 10^9 would overflow.
  constexpr int kRemainderBits = 34;
  const uint64_t frequency = GetTscTicksPerSecond();
  const uint64_t remainder = ticks % frequency;
  const int shift = std::max(0, static_cast<int>(std::bit_width(remainder)) - kRemainderBits);
  return ticks / frequency * units_per_second +
         (remainder >> shift) * units_per_second / (frequency >> shift);
}

}  // namespace

uint64_t GetTscTicksPerSecond() {
  static const uint64_t frequency = MeasureTicksPerSecond();
  return frequency;
}

uint64_t TicksToMilliseconds(uint64_t ticks) { return ConvertTicks(ticks, kMillisecondsPerSecond); }

uint64_t TicksToNanoseconds(uint64_t ticks) { return ConvertTicks(ticks, kNanosecondsPerSecond); }

uint64_t NowMilliseconds() { return TicksToMilliseconds(hardware::ReadTsc()); }

}  // namespace toolkit
