#include "board/sensors/fan_controller.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"

namespace board {
namespace {

constexpr size_t kBankCount = 3;
constexpr uint8_t kMainBank = 0;
constexpr uint8_t kSegmentBank = 2;

// Bank 0, from 0x60 in steps of kFanRegisterStep for each fan.
constexpr size_t kFanRegisterStep = 8;
enum FanRegister : uint8_t {
  kControl = 0x60,  // kAlwaysOn, or the temperature below which the fan stops
  kStartTemperature,
  kFullTemperature,
  kStartDuty,
  kSlope,  // duty steps per degree in eighths, bits 0..6
};
// Bank 2, from 0x10 in steps of kSegmentRegisterStep.
constexpr size_t kSegmentRegisterStep = 16;
enum SegmentRegister : uint8_t {
  kBreakpoint = 0x10,
  kSecondSlope,  // the second slope minus the first, bits 0..6; bit 7 enables the segment
};

constexpr uint8_t kAlwaysOn = 0x80;
constexpr uint8_t kSegmentEnabled = 0x80;
constexpr uint8_t kSlopeMask = 0x7F;
constexpr int kSlopeFraction = 8;

// The curve that the platform programs at power-on.
constexpr uint8_t kPowerOnStartTemperature = 30;
constexpr uint8_t kPowerOnFullTemperature = 70;
constexpr uint8_t kPowerOnStartDuty = 102;  // 40%

struct Controller {
  std::array<std::array<uint8_t, 256>, kBankCount> banks{};
  std::vector<FanRegisterWrite> writes;
} controller;

uint8_t Main(size_t fan, FanRegister reg) {
  return controller.banks[kMainBank][reg + kFanRegisterStep * fan];
}
uint8_t Segment(size_t fan, SegmentRegister reg) {
  return controller.banks[kSegmentBank][reg + kSegmentRegisterStep * fan];
}

// Bits 0..6 as a signed number.
int SignedSlope(uint8_t value) {
  const int slope = value & kSlopeMask;
  return slope >= 64 ? slope - 128 : slope;
}

Status Read(uint8_t bank, uint8_t reg, uint8_t* value) {
  if (bank >= kBankCount || !value) return Status::InvalidParameter;
  *value = controller.banks[bank][reg];
  return Status::Success;
}

Status Write(uint8_t bank, uint8_t reg, uint8_t value) {
  if (bank >= kBankCount) return Status::InvalidParameter;
  controller.banks[bank][reg] = value;
  controller.writes.push_back({bank, reg, value});
  // The same log on the debug channel, for whoever watches the running board.
  DebugPrint("board: fan register %d:%02X = %02X", bank, reg, value);
  return Status::Success;
}

Status Unsupported() { return Status::Unsupported; }

// What the platform programs at power-on: from 40% at 30 degrees to full speed at 70.
void LoadPowerOnCurve() {
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    auto& main = controller.banks[kMainBank];
    const size_t a = kFanRegisterStep * fan;
    main[kControl + a] = kAlwaysOn;
    main[kStartTemperature + a] = kPowerOnStartTemperature;
    main[kFullTemperature + a] = kPowerOnFullTemperature;
    main[kStartDuty + a] = kPowerOnStartDuty;
    main[kSlope + a] = (kFullDuty - kPowerOnStartDuty) * kSlopeFraction /
                       (kPowerOnFullTemperature - kPowerOnStartTemperature);
  }
}

}  // namespace

Status InstallFanController() {
  // Installed, so it must outlive this call.
  static FanRegisterAccessProtocol access{
      .Reserved = {Unsupported, Unsupported, Unsupported}, .Read = Read, .Write = Write};
  controller = {};
  LoadPowerOnCurve();
  return InstallProtocol(&access);
}

std::span<const FanRegisterWrite> FanRegisterWrites() { return controller.writes; }
void ClearFanRegisterWrites() { controller.writes.clear(); }

uint8_t FanDuty(size_t fan, int32_t degrees) {
  if (fan >= kFanCount) return 0;
  const uint8_t start_duty = Main(fan, kStartDuty);
  if (start_duty == kFullDuty) return kFullDuty;
  const uint8_t control = Main(fan, kControl);
  if (control != kAlwaysOn && degrees < control) return 0;

  const int start = Main(fan, kStartTemperature);
  const int full = Main(fan, kFullTemperature);
  if (degrees <= start) return start_duty;
  if (degrees >= full) return kFullDuty;

  const int first_slope = Main(fan, kSlope) & kSlopeMask;
  const uint8_t second = Segment(fan, kSecondSlope);
  const int breakpoint = Segment(fan, kBreakpoint);
  int eighths = 0;
  if ((second & kSegmentEnabled) && degrees > breakpoint && breakpoint > start) {
    eighths = first_slope * (breakpoint - start) +
              (first_slope + SignedSlope(second)) * (degrees - breakpoint);
  } else {
    eighths = first_slope * (degrees - start);
  }
  return static_cast<uint8_t>(std::clamp(start_duty + eighths / kSlopeFraction, 0, int{kFullDuty}));
}

}  // namespace board
