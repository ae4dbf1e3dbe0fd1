#include "frontend/tools/fan_registers.h"

#include <algorithm>

#include "platform/protocols/platform_sensors.h"

namespace frontend {
namespace {

constexpr uint8_t kMainBank = 0;
constexpr uint8_t kSegmentBank = 2;

// Bank 0, from 0x60 in steps of 8 for each fan.
enum MainRegister : uint8_t {
  kControl = 0x60,    // kAlwaysOn, or the temperature below which the fan stops
  kStartTemperature,  // where the curve leaves the start duty
  kFullTemperature,   // where it reaches full speed
  kStartDuty,
  kSlope,      // of the first segment: duty steps per degree in eighths, bits 0..6
  kSlopeHigh,  // the slope's bits above those; the curves here leave it 0
};
// Bank 2, from 0x10 in steps of 16: the controller's further segments.
enum SegmentRegister : uint8_t {
  kBreakpoint = 0x10,   // where the second segment begins
  kSecondSlope = 0x11,  // its slope minus the first, bits 0..6; bit 7 enables the segment
  kBreakpointHysteresis = 0x13,
  kThirdBreakpoint = 0x15,
  kThirdSlope = 0x19,
};
constexpr uint8_t kFanEnableBase = 0x14;  // bank 0, + the fan's number from 1
constexpr uint8_t kLatch = 0x0A;          // bank 0

constexpr uint8_t kAlwaysOn = 0x80;
constexpr uint8_t kFullDuty = 0xFF;
constexpr uint8_t kBit7 = 0x80;
constexpr uint8_t kSegmentEnabled = kBit7;
constexpr uint8_t kSlopeMask = 0x7F;
constexpr int32_t kSlopeLimit = 0x7F;
constexpr uint32_t kMaxDuty = 255;

class Fan {
 public:
  Fan(FanRegisterAccessProtocol& access, size_t index) : access_(access), index_(index) {}

  Status Main(MainRegister reg, uint32_t value) {
    return Write(kMainBank, MainAddress(reg), value);
  }
  Status Segment(SegmentRegister reg, uint32_t value) {
    return Write(kSegmentBank, static_cast<uint8_t>(reg + 16 * index_), value);
  }
  Result<uint8_t> ReadMain(MainRegister reg) { return Read(kMainBank, MainAddress(reg)); }

  // A register that cannot be read is not written: its other bits are not known.
  Status SetBits(uint8_t reg, uint8_t bits) {
    const uint8_t value = TRY(Read(kMainBank, reg));
    return Write(kMainBank, reg, value | bits);
  }
  Status ClearBits(uint8_t reg, uint8_t bits) {
    const uint8_t value = TRY(Read(kMainBank, reg));
    return Write(kMainBank, reg, value & ~bits);
  }

  // Neither a second nor a third segment: one straight line to full speed.
  Status ClearFurtherSegments() {
    TRY(Segment(kSecondSlope, 0));
    TRY(Segment(kThirdBreakpoint, 0));
    return Segment(kThirdSlope, 0);
  }

  // Makes the controller take the new values.
  Status Latch() {
    TRY(SetBits(static_cast<uint8_t>(kFanEnableBase + index_ + 1), kBit7));
    TRY(SetBits(kLatch, kBit7));
    return ClearBits(kLatch, kBit7);
  }

  bool IsFirst() const { return index_ == 0; }

 private:
  uint8_t MainAddress(MainRegister reg) const { return static_cast<uint8_t>(reg + 8 * index_); }
  Status Write(uint8_t bank, uint8_t reg, uint32_t value) {
    return access_.Write(bank, reg, static_cast<uint8_t>(value));
  }
  Result<uint8_t> Read(uint8_t bank, uint8_t reg) {
    uint8_t value = 0;
    TRY(access_.Read(bank, reg, &value));
    return value;
  }

  FanRegisterAccessProtocol& access_;
  size_t index_;
};

int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// Duty steps per degree in 5.3 fixed point, before it is cut to a byte. The run is not 0.
int32_t SlopeInEighths(int32_t rise, int32_t run) {
  return ((rise / run) << 3) | ((rise * 1000 / run) % 1000 / 125);
}

// The slope of a manual segment, compared unsigned against the limit: a falling segment counts as
// the steepest, as the controller's one-slope fallback needs. The whole value is compared, so that
// a rise too steep for seven bits stays at the limit rather than wrapping to a gentle slope.
uint8_t LimitedSlope(int32_t rise, int32_t run) {
  if (run <= 0) return kSlopeLimit;
  const auto slope = static_cast<uint32_t>(SlopeInEighths(rise, run));
  return static_cast<uint8_t>(std::min<uint32_t>(slope, kSlopeLimit));
}

Status SetFullSpeed(Fan& fan) {
  TRY(fan.Main(kControl, kAlwaysOn));
  TRY(fan.Main(kStartDuty, kFullDuty));
  return fan.ClearFurtherSegments();
}

Status ProgramOneSlope(Fan& fan, const FanProfile& p) {
  const auto slope = EncodeFanSlope(Signed(kMaxDuty - p.duty[0]),
                                    Signed(p.temperature[1]) - Signed(p.temperature[0]));
  if (!slope) return Status::InvalidParameter;
  TRY(fan.Main(kControl, kAlwaysOn));
  TRY(fan.Main(kStartTemperature, p.temperature[0]));
  TRY(fan.Main(kFullTemperature, p.temperature[1]));
  TRY(fan.Main(kStartDuty, p.duty[0]));
  TRY(fan.Main(kSlope, *slope & kSlopeMask));
  TRY(fan.Main(kSlopeHigh, 0));
  TRY(fan.ClearFurtherSegments());
  return fan.Latch();
}

// A curve of two segments: from the start up to the breakpoint, and on from there.
struct TwoSegments {
  uint32_t start_temperature;
  uint32_t breakpoint;
  uint32_t full_temperature;
  uint32_t start_duty;
  uint8_t first_slope;
  uint8_t slope_change;  // the second slope minus the first
};

// A preset takes the fan over whole; a manual curve keeps the fan's control, which the caller
// writes afterwards, and the high bit of the slope register.
enum class CurveSource { Preset, Manual };

Status ProgramTwoSegments(Fan& fan, const TwoSegments& curve, CurveSource source) {
  const bool preset = source == CurveSource::Preset;
  TRY(fan.Segment(kSecondSlope, 0));
  if (preset) TRY(fan.Main(kControl, kAlwaysOn));
  TRY(fan.Main(kStartTemperature, curve.start_temperature));
  TRY(fan.Main(kFullTemperature, curve.full_temperature));
  TRY(fan.Main(kStartDuty, curve.start_duty));
  if (preset) {
    TRY(fan.Main(kSlope, curve.first_slope & kSlopeMask));
    TRY(fan.Main(kSlopeHigh, 0));
  } else {
    const uint8_t kept = TRY(fan.ReadMain(kSlope)) & kBit7;
    TRY(fan.Main(kSlope, kept | curve.first_slope));
  }
  TRY(fan.Segment(kBreakpoint, curve.breakpoint));
  TRY(fan.Segment(kBreakpointHysteresis, 0));
  TRY(fan.Segment(kSecondSlope, curve.slope_change | kSegmentEnabled));
  TRY(fan.Segment(kThirdBreakpoint, 0));
  TRY(fan.Segment(kThirdSlope, 0));
  return fan.Latch();
}

Status ProgramTwoSlopes(Fan& fan, const FanProfile& p) {
  const auto first = EncodeFanSlope(Signed(p.duty[1]) - Signed(p.duty[0]),
                                    Signed(p.temperature[1]) - Signed(p.temperature[0]));
  const auto second = EncodeFanSlope(Signed(kMaxDuty - p.duty[1]),
                                     Signed(p.temperature[2]) - Signed(p.temperature[1]));
  if (!first || !second) return Status::InvalidParameter;
  return ProgramTwoSegments(fan,
                            {.start_temperature = p.temperature[0],
                             .breakpoint = p.temperature[1],
                             .full_temperature = p.temperature[2],
                             .start_duty = p.duty[0],
                             .first_slope = *first,
                             .slope_change = static_cast<uint8_t>(*second - *first)},
                            CurveSource::Preset);
}

// Through the three inner points of the manual curve.
Status ProgramManualCurve(Fan& fan, const FanProfile& p) {
  const auto t = [&](size_t i) { return Signed(p.temperature[i]); };
  const auto d = [&](size_t i) { return Signed(p.duty[i]); };
  uint8_t first = t(2) > t(1) ? LimitedSlope(d(2) - d(1), t(2) - t(1)) : kSlopeLimit;
  const uint8_t second = t(3) > t(2) ? LimitedSlope(d(3) - d(2), t(3) - t(2)) : kSlopeLimit;
  uint8_t change = static_cast<uint8_t>(second - first);
  // A curve that bends down is run as one straight line.
  if (first > second && t(3) > t(1)) {
    first = LimitedSlope(d(3) - d(1), t(3) - t(1));
    change = 0;
  }
  return ProgramTwoSegments(fan,
                            {.start_temperature = p.temperature[1],
                             .breakpoint = p.temperature[2],
                             .full_temperature = p.temperature[3],
                             .start_duty = p.duty[1],
                             .first_slope = first,
                             .slope_change = change},
                            CurveSource::Manual);
}

}  // namespace

std::optional<uint8_t> EncodeFanSlope(int32_t rise, int32_t run) {
  if (run == 0) return std::nullopt;
  return static_cast<uint8_t>(SlopeInEighths(rise, run));
}

Status ProgramFanProfile(FanRegisterAccessProtocol& access, size_t fan_index,
                         const FanRecord& record, FanMode mode, uint8_t fan_off) {
  Fan fan{access, fan_index};
  const bool three_points = record.curve_kind == FanCurveKind::Dc;
  switch (mode) {
    case FanMode::Standard:
    case FanMode::Silent:
    case FanMode::Turbo: {
      const FanProfile& profile = record.slot(SlotOf(mode));
      return three_points ? ProgramTwoSlopes(fan, profile) : ProgramOneSlope(fan, profile);
    }
    case FanMode::Manual: {
      const FanProfile& manual = record.manual();
      TRY(ProgramManualCurve(fan, manual));
      const bool stops = !fan.IsFirst() && fan_off == 1;
      return fan.Main(kControl, stops ? manual.temperature[1] : kAlwaysOn);
    }
    case FanMode::FullSpeed: return SetFullSpeed(fan);
  }
  return Status::Success;
}

}  // namespace frontend
