#include "frontend/tools/fan_model.h"

#include <algorithm>

#include "engine/services/engine_service.h"
#include "frontend/tools/fan_registers.h"
#include "platform/debug.h"
#include "platform/graphics/geometry.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/variable.h"

namespace frontend {
namespace {

// "Ventra": an 18-byte block for each fan.
enum VentraByte : size_t {
  kControl = 0,
  kProfile = 1,
  kUpperTemperature = 5,
  kUpperDuty = 6,
  kMiddleTemperatureDc = 7,
  kMiddleTemperaturePwm = 8,
  kMiddleDutyDc = 9,
  kMiddleDutyPwm = 10,
  kLowerTemperatureDc = 11,
  kLowerTemperaturePwm = 12,
  kLowerDutyDc = 13,
  kLowerDutyPwm = 14,
  kFanOff = 15,
};
constexpr size_t kVentraBlockSize = 18;
enum class FanControl : uint8_t { FullSpeed, Automatic, Pwm, Dc };

// "VentraConfig": a 9-byte preset for each fan and type, then the temperature offsets.
constexpr size_t kPresetSize = 9;
constexpr size_t kPresetTemperatures = 5;
constexpr size_t kTurboOffsets[] = {54, 59};   // DC, PWM
constexpr size_t kSilentOffsets[] = {64, 69};  // DC, PWM
constexpr size_t kVentraConfigSize = 74;

constexpr uint32_t kDefaultDcMinimumDuty = 51;
constexpr uint32_t kDefaultPwmMinimumDuty = 153;
constexpr uint32_t kManualLastTemperature = 75;
constexpr uint32_t kManualGap = 5;
constexpr uint32_t kMaxDuty = 255;
constexpr uint32_t kMaxPercent = 100;

enum class Calibration : uint32_t { None, Pwm, Dc };
constexpr size_t kHwmFeatureBytes[kFans] = {0, 2, 3};
constexpr uint8_t kPwmHeader = 1;

// Fans 2 and 3 switch their header between DC and PWM in these registers.
constexpr uint64_t kFanModeRegister = 0xFEC30000;
constexpr uint64_t kFanModeOverride = 0xFEC30008;
constexpr uint32_t kFanModeBits[kFans] = {0, 1u << 3, 1u << 4};

constexpr FanProfile kFullSpeedSlot{{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};

// The model that the fan screens draw and the platform reads, reached only in this file.
struct FanModel {
  // Fan 1 DC, fan 1 PWM, fan 2 DC, ...
  std::array<FanRecord, 2 * kFans> records{};
  std::array<FanRecord, kFans> working{};
  efi::Handle published = nullptr;
} model;

MutableBytes Ventra() {
  Result<MutableBytes> found = engine::FindCachedVariable(u"Ventra", kSetupVariableGuid);
  return found && found->size() >= kFans * kVentraBlockSize ? *found : MutableBytes{};
}

Bytes VentraConfig() {
  Result<MutableBytes> found = engine::FindCachedVariable(u"VentraConfig", kSetupVariableGuid);
  return found && found->size() >= kVentraConfigSize ? Bytes{*found} : Bytes{};
}

uint32_t Round(float value) { return static_cast<uint32_t>(gfx::Round(value)); }

// A percentage stored in a variable, which an imported profile or a damaged variable may carry past
// 100: read as at most full duty, so that every point stays on the graph.
uint32_t StoredPercentToDuty(uint8_t percent) {
  return PercentToDuty(std::min<uint32_t>(percent, kMaxPercent));
}

// Ventra's profiles are Standard to Manual; any other byte is read as Standard.
FanMode StoredProfile(uint8_t profile) {
  return profile <= std::to_underlying(FanMode::Manual) ? static_cast<FanMode>(profile)
                                                        : FanMode::Standard;
}

size_t FanIndexOf(uint32_t fan_id) { return fan_id - kFirstFanId; }
bool IsFanId(uint32_t fan_id) { return fan_id >= kFirstFanId && fan_id < kFirstFanId + kFans; }

void ResetRecord(FanRecord& record, size_t fan, FanCurveKind kind) {
  record.fan_id = static_cast<uint32_t>(kFirstFanId + fan);
  record.curve_kind = kind;
  record.slot(FanSlot::FullSpeed) = kFullSpeedSlot;
  record.minimum_duty = kind == FanCurveKind::Pwm ? kDefaultPwmMinimumDuty : kDefaultDcMinimumDuty;
  record.fan_off_capable = fan != 0 && kind == FanCurveKind::Pwm;
}

void FillPresets(FanRecord& record, Bytes config, size_t fan, bool pwm) {
  if (config.empty()) return;
  const Bytes preset = config.subspan((2 * fan + pwm) * kPresetSize, kPresetSize);
  FanProfile& standard = record.slot(FanSlot::Standard);
  for (size_t i = 0; i < kFanPoints; ++i) {
    standard.temperature[i] = preset[i];
    standard.duty[i] = i + 1 < kFanPoints ? preset[kPresetTemperatures + i] : kMaxDuty;
  }
  FanProfile& turbo = record.slot(FanSlot::Turbo);
  FanProfile& silent = record.slot(FanSlot::Silent);
  turbo.duty = silent.duty = standard.duty;
  for (size_t i = 0; i < kFanPoints; ++i) {
    turbo.temperature[i] = static_cast<uint8_t>(preset[i] - config[kTurboOffsets[pwm] + i]);
    silent.temperature[i] = static_cast<uint8_t>(preset[i] + config[kSilentOffsets[pwm] + i]);
  }
}

void FillManual(FanRecord& record, Bytes block, bool pwm) {
  FanProfile& manual = record.manual();
  manual.temperature = {record.minimum_temperature,
                        block[pwm ? kLowerTemperaturePwm : kLowerTemperatureDc],
                        block[pwm ? kMiddleTemperaturePwm : kMiddleTemperatureDc],
                        block[kUpperTemperature], kManualLastTemperature};
  manual.duty = {record.minimum_duty,
                 StoredPercentToDuty(block[pwm ? kLowerDutyPwm : kLowerDutyDc]),
                 StoredPercentToDuty(block[pwm ? kMiddleDutyPwm : kMiddleDutyDc]),
                 StoredPercentToDuty(block[kUpperDuty]), kMaxDuty};
  // The fan does not turn below its minimum duty, and the editor keeps each point above the first.
  for (uint32_t& duty : manual.duty) duty = std::max(duty, record.minimum_duty);
  ClampFanCurve(manual.temperature, record.minimum_temperature);
}

struct FanInputs {
  ByteVector calibration;  // empty when it cannot be read
  std::array<uint32_t, kFans> calibration_flags{};
  ByteVector hwm_features;  // empty when it cannot be read
};

FanInputs ReadFanInputs() {
  FanInputs in;
  if (Result<ByteVector> data = GetVariable(u"FanCalibrateData", kFanCalibrateGuid);
      data && data->size() >= kFans)
    in.calibration = std::move(*data);
  if (auto flags =
          GetVariableAs<std::array<uint32_t, kFans>>(u"FanCalibrateFlag", kSetupVariableGuid))
    in.calibration_flags = *flags;
  if (Result<ByteVector> features = GetVariable(u"SetupHWMFeatures", kSetupVariableGuid);
      features && features->size() > kHwmFeatureBytes[kFans - 1])
    in.hwm_features = std::move(*features);
  return in;
}

bool DetectedPwm(const FanInputs& in, size_t fan) {
  return !in.hwm_features.empty() && in.hwm_features[kHwmFeatureBytes[fan]] == kPwmHeader;
}

bool IsAutomatic(FanControl control) {
  return control == FanControl::FullSpeed || control == FanControl::Automatic;
}

bool UsesPwm(const FanInputs& in, Bytes block, size_t fan) {
  const auto control = static_cast<FanControl>(block[kControl]);
  return IsAutomatic(control) ? DetectedPwm(in, fan) : control == FanControl::Pwm;
}

// The control byte for a fan that is to run by this type. One that gives the type already stays
// as it is: applying a profile changes no setting that the user did not change, such as a fan on
// automatic control that the detection drives by the same type. A fan at full speed goes over to
// automatic control where that gives the type.
FanControl ControlFor(const FanInputs& in, Bytes block, size_t fan, bool pwm) {
  const auto control = static_cast<FanControl>(block[kControl]);
  if (IsAutomatic(control) && DetectedPwm(in, fan) == pwm) return FanControl::Automatic;
  return pwm ? FanControl::Pwm : FanControl::Dc;
}

void BuildFan(const FanInputs& in, Bytes block, Bytes config, size_t fan) {
  FanRecord& dc = model.records[2 * fan];
  FanRecord& pwm = model.records[2 * fan + 1];
  const bool uses_pwm = UsesPwm(in, block, fan);
  for (FanRecord* record : {&dc, &pwm}) {
    record->mode = block[kControl] != 0 ? StoredProfile(block[kProfile]) : FanMode::FullSpeed;
    if (fan == 0) record->curve_kind = FanCurveKind::CpuFan;
  }
  dc.fan_off = 0;
  pwm.fan_off = fan != 0 && block[kFanOff] != 0;

  const auto calibration = static_cast<Calibration>(in.calibration_flags[fan]);
  const bool calibrated = !in.calibration.empty();
  if (uses_pwm) {
    pwm.minimum_duty = calibration == Calibration::Pwm && calibrated
                           ? StoredPercentToDuty(in.calibration[fan])
                           : kDefaultPwmMinimumDuty;
  } else {
    dc.minimum_duty = calibration == Calibration::Dc && calibrated
                          ? StoredPercentToDuty(in.calibration[fan])
                          : kDefaultDcMinimumDuty;
  }
  FillPresets(dc, config, fan, false);
  FillPresets(pwm, config, fan, true);
  FillManual(dc, block, false);
  FillManual(pwm, block, true);
  model.working[fan] = uses_pwm ? pwm : dc;
}

void Publish() {
  model.published = nullptr;
  ReportIfFailed(InstallProtocol(model.published, kFanModelProtocolGuid, model.working.data()),
                 "Fan model not published");
}

// Nothing runs static constructors in the firmware, so the records are set up on first use.
void EnsureInitialised() {
  // The records live for the boot, so they are set up once.
  static bool done = false;
  if (done) return;
  done = true;
  for (size_t fan = 0; fan < kFans; ++fan) {
    ResetRecord(model.records[2 * fan], fan, FanCurveKind::Dc);
    ResetRecord(model.records[2 * fan + 1], fan, FanCurveKind::Pwm);
  }
}

}  // namespace

FanSlot SlotOf(FanMode mode) {
  switch (mode) {
    case FanMode::Standard: return FanSlot::Standard;
    case FanMode::Silent: return FanSlot::Silent;
    case FanMode::Turbo: return FanSlot::Turbo;
    case FanMode::FullSpeed: return FanSlot::FullSpeed;
    case FanMode::Manual: break;
  }
  return FanSlot::Manual;
}

uint32_t PercentToDuty(uint32_t percent) {
  return Round(static_cast<float>(percent) * 255.0f / 100.0f);
}
uint32_t DutyToPercent(uint32_t duty) { return Round(static_cast<float>(duty) * 100.0f / 255.0f); }

void ClampFanCurve(std::array<uint32_t, kFanPoints>& t, uint32_t first) {
  t[0] = first;
  for (size_t i = 1; i < kFanPoints; ++i)
    t[i] = std::max(t[i], first + kManualGap * static_cast<uint32_t>(i - 1));
  t[4] = std::min(t[4], kManualLastTemperature);
  t[3] = std::min(t[3], t[4]);
  t[2] = std::min(t[2], t[3] - kManualGap);
  t[1] = std::min(t[1], t[2] - kManualGap);
}

FanProfile FanPointsToPixels(const FanProfile& points, uint32_t width, uint32_t height) {
  FanProfile pixels{};
  for (size_t i = 0; i < kFanPoints; ++i) {
    pixels.temperature[i] = Round(static_cast<float>(width * points.temperature[i]) / 100.0f);
    const uint32_t percent = DutyToPercent(points.duty[i]);
    pixels.duty[i] =
        Round(static_cast<float>(height) - static_cast<float>(percent * height) / 100.0f);
  }
  return pixels;
}

FanProfile PixelsToFanPoints(const FanProfile& pixels) {
  FanProfile points{};
  for (size_t i = 0; i < kFanPoints; ++i) {
    points.temperature[i] = Round(static_cast<float>(pixels.temperature[i] * 100) / kFanGraphWidth);
    const int32_t rise =
        static_cast<int32_t>(kFanGraphHeight) - static_cast<int32_t>(pixels.duty[i]);
    const uint32_t percent =
        Round(static_cast<float>(std::max(rise, 0) * 100) / static_cast<float>(kFanGraphHeight));
    points.duty[i] = PercentToDuty(percent);
  }
  return points;
}

void ScaleAllFanProfiles(FanRecord& record) {
  for (FanProfile& slot : record.slots)
    slot = FanPointsToPixels(slot, kFanGraphWidth, kFanGraphHeight);
}

void BuildFanModel() {
  EnsureInitialised();
  const FanInputs in = ReadFanInputs();
  const MutableBytes ventra = Ventra();
  const Bytes config = VentraConfig();
  if (ventra.empty()) return;
  for (size_t fan = 0; fan < kFans; ++fan)
    BuildFan(in, Bytes{ventra}.subspan(fan * kVentraBlockSize, kVentraBlockSize), config, fan);
  Publish();
}

FanRecord& WorkingFanRecord(size_t fan) {
  EnsureInitialised();
  return model.working[std::min(fan, kFans - 1)];
}

FanRecord& FanTypeRecord(size_t fan, FanCurveKind kind) {
  EnsureInitialised();
  return model.records[2 * std::min(fan, kFans - 1) + (kind == FanCurveKind::Pwm)];
}

void SelectFanRecord(uint32_t fan_id, uint32_t pwm) {
  if (!IsFanId(fan_id)) return;
  const size_t fan = FanIndexOf(fan_id);
  if (const uint32_t bit = kFanModeBits[fan]; bit != 0 && pwm <= 1) {
    const uint32_t mode = hardware::ReadMmio32(kFanModeRegister);
    hardware::WriteMmio32(kFanModeRegister, pwm ? mode | bit : mode & ~bit);
    if (pwm) {
      hardware::WriteMmio32(kFanModeOverride, hardware::ReadMmio32(kFanModeOverride) & ~bit);
    }
  }
  WorkingFanRecord(fan) = FanTypeRecord(fan, pwm == 1 ? FanCurveKind::Pwm : FanCurveKind::Dc);
}

Status ApplyFanSettings(uint32_t fan_id, FanMode mode, const FanProfile& points, uint32_t type,
                        uint8_t fan_off) {
  auto* registers = LocateProtocol<FanRegisterAccessProtocol>();
  const MutableBytes ventra = Ventra();
  if (!IsFanId(fan_id)) return Status::InvalidParameter;
  if (ventra.empty()) return Status::NotFound;
  const size_t fan = FanIndexOf(fan_id);
  const MutableBytes v = ventra.subspan(fan * kVentraBlockSize, kVentraBlockSize);
  FanRecord& working = WorkingFanRecord(fan);

  if (fan == 0 && type == std::to_underlying(FanCurveKind::CpuFan)) type = 0;
  if (fan == 0) FanTypeRecord(0, FanCurveKind::Dc).curve_kind = FanCurveKind::Dc;
  const bool pwm = type != 0;
  if (mode != FanMode::FullSpeed)
    v[kControl] = std::to_underlying(ControlFor(ReadFanInputs(), v, fan, pwm));
  working.mode = mode;
  FanRecord& typed = FanTypeRecord(fan, pwm ? FanCurveKind::Pwm : FanCurveKind::Dc);

  switch (mode) {
    case FanMode::Manual: {
      if (fan != 0 && pwm) v[kFanOff] = working.fan_off = fan_off;
      typed.manual() = working.manual() = points;
      v[kProfile] = std::to_underlying(FanMode::Manual);
      v[pwm ? kLowerTemperaturePwm : kLowerTemperatureDc] =
          static_cast<uint8_t>(points.temperature[1]);
      v[pwm ? kMiddleTemperaturePwm : kMiddleTemperatureDc] =
          static_cast<uint8_t>(points.temperature[2]);
      v[kUpperTemperature] = static_cast<uint8_t>(points.temperature[3] <= kManualLastTemperature
                                                      ? points.temperature[3]
                                                      : kManualLastTemperature);
      v[pwm ? kLowerDutyPwm : kLowerDutyDc] =
          static_cast<uint8_t>(DutyToPercent(std::max(points.duty[1], working.minimum_duty)));
      v[pwm ? kMiddleDutyPwm : kMiddleDutyDc] = static_cast<uint8_t>(DutyToPercent(points.duty[2]));
      const uint32_t upper = DutyToPercent(points.duty[3]);
      v[kUpperDuty] = static_cast<uint8_t>(
          points.duty[3] < working.minimum_duty || upper > kMaxPercent ? kMaxPercent : upper);
      break;
    }
    case FanMode::FullSpeed: v[kControl] = std::to_underlying(FanControl::FullSpeed); break;
    default: v[kProfile] = static_cast<uint8_t>(mode); break;
  }
  if (!registers) return Status::NotFound;
  const uint8_t stops = fan != 0 && pwm ? fan_off : 0;
  return ProgramFanProfile(*registers, fan, typed, mode, stops);
}

}  // namespace frontend
