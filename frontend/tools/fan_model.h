// The fans as the setup sees them: one record for each fan and control type, made from the fan
// setup variables and calibration, and published to the platform.
#pragma once

#include <array>
#include <cstdint>

#include "platform/base.h"

namespace frontend {

enum class FanMode : uint32_t { Standard, Silent, Turbo, Manual, FullSpeed };
// The order of a record's profile slots.
enum class FanSlot : size_t { Standard, Turbo, Silent, FullSpeed, Manual };
inline constexpr size_t kFanSlotCount = 5;
inline constexpr size_t kFanPoints = 5;

enum class FanCurveKind : uint32_t {
  Dc = 0,      // preset curves of three points
  Pwm = 1,     // preset curves of two points
  CpuFan = 2,  // no choice of control type
};

// Temperatures in degrees, duties 0..255; or both in pixels of a graph.
struct FanProfile {
  std::array<uint32_t, kFanPoints> temperature;
  std::array<uint32_t, kFanPoints> duty;

  bool operator==(const FanProfile&) const = default;
};

// Shared with the curve controls and the platform, so its layout is fixed.
struct FanRecord {
  uint32_t fan_id;  // the reading of the fan's speed: 14, 15 or 16
  FanMode mode;
  FanCurveKind curve_kind;
  uint8_t fan_off_capable;
  uint8_t fan_off;  // below the first manual temperature
  uint8_t unused[2];
  std::array<FanProfile, kFanSlotCount> slots;
  uint32_t minimum_temperature;
  uint32_t minimum_duty;

  FanProfile& slot(FanSlot which) { return slots[static_cast<size_t>(which)]; }
  const FanProfile& slot(FanSlot which) const { return slots[static_cast<size_t>(which)]; }
  FanProfile& manual() { return slot(FanSlot::Manual); }
  const FanProfile& manual() const { return slot(FanSlot::Manual); }
};
static_assert(sizeof(FanRecord) == 224);

inline constexpr size_t kFans = 3;
inline constexpr uint32_t kFirstFanId = 14;

FanSlot SlotOf(FanMode mode);

// Single precision, rounded to nearest.
uint32_t PercentToDuty(uint32_t percent);
uint32_t DutyToPercent(uint32_t duty);

// Keeps a manual curve rising, five degrees apart, and ending by 75 degrees.
void ClampFanCurve(std::array<uint32_t, kFanPoints>& temperatures, uint32_t first);

// The fan page's graph, in pixels of a 1024 x 768 screen: 0 to 100 degrees from left to right, and
// a duty of 0 to 100% from bottom to top.
inline constexpr uint32_t kFanGraphWidth = 495;
inline constexpr uint32_t kFanGraphHeight = 246;

// A profile in pixels of a graph of that size, and back from the fan page's graph.
FanProfile FanPointsToPixels(const FanProfile& points, uint32_t width, uint32_t height);
FanProfile PixelsToFanPoints(const FanProfile& pixels);
void ScaleAllFanProfiles(FanRecord& record);

// Reads the variables, rebuilds every record and publishes the working ones anew.
void BuildFanModel();

// `fan` counts from 0. The record of the control type that the fan uses now.
FanRecord& WorkingFanRecord(size_t fan);
FanRecord& FanTypeRecord(size_t fan, FanCurveKind kind);

// Switches the fan's header between DC and PWM. Any other kind only takes the DC record.
void SelectFanRecord(uint32_t fan_id, uint32_t pwm);

// Stores the choice in "Ventra" and in the records, and programs the controller with it. A failure
// is that of the programming, of the fan controller's absence (NotFound) or of a fan id or a
// "Ventra" that is not there; the choice is stored all the same, unless "Ventra" is missing.
Status ApplyFanSettings(uint32_t fan_id, FanMode mode, const FanProfile& points, uint32_t type,
                        uint8_t fan_off);

}  // namespace frontend
