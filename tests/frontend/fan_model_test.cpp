// The fan model and the programming of the board's fan controller.

#include "frontend/tools/fan_model.h"

#include <optional>
#include <vector>

#include "board/sensors/fan_controller.h"
#include "engine/services/engine_service.h"
#include "frontend/tools/fan_registers.h"
#include "platform/contains.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/variable.h"
#include "tests/machine/machine.h"

namespace {

using board::FanRegisterWrite;
using frontend::FanCurveKind;
using frontend::FanMode;
using frontend::FanProfile;
using frontend::FanRecord;
using Writes = std::vector<FanRegisterWrite>;

// A controller whose registers read 0 and that keeps its writes; one register of bank 0 may fail
// to read, and the writes may fail after a number of them.
struct RecordingController {
  static inline Writes writes;
  static inline uint8_t registers[3][256];
  static inline std::optional<uint8_t> unreadable;
  static inline size_t writable = SIZE_MAX;

  static Status Read(uint8_t bank, uint8_t reg, uint8_t* value) {
    if (bank == 0 && reg == unreadable) return Status::DeviceError;
    *value = registers[bank][reg];
    return Status::Success;
  }
  static Status Write(uint8_t bank, uint8_t reg, uint8_t value) {
    if (writes.size() == writable) return Status::DeviceError;
    registers[bank][reg] = value;
    writes.push_back({bank, reg, value});
    return Status::Success;
  }

  RecordingController() {
    writes.clear();
    std::memset(registers, 0, sizeof registers);
    unreadable.reset();
    writable = SIZE_MAX;
  }
  FanRegisterAccessProtocol access{.Read = Read, .Write = Write};
};

// The latch of fan n, from 0, as the controller's registers all start at 0.
Writes Latch(uint8_t fan) {
  return {{0, uint8_t(0x15 + fan), 0x80}, {0, 0x0A, 0x80}, {0, 0x0A, 0}};
}

Writes operator+(Writes a, const Writes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Chassis fan 1's PWM Standard preset: from 60 at 30 degrees to full duty at 70, one slope.
const FanProfile kPwmStandard{{30, 70, 80, 90, 100}, {60, 255, 255, 255, 255}};
const Writes kPwmStandardCurve{{0, 0x68, 0x80}, {0, 0x69, 30},   {0, 0x6A, 70},
                               {0, 0x6B, 60},   {0, 0x6C, 0x27}, {0, 0x6D, 0},
                               {2, 0x21, 0},    {2, 0x25, 0},    {2, 0x29, 0}};

FanRecord RecordWith(FanCurveKind kind, FanMode mode, const FanProfile& profile) {
  FanRecord record{};
  record.curve_kind = kind;
  record.slots[static_cast<size_t>(frontend::SlotOf(mode))] = profile;
  return record;
}

TEST(FanSlope, IsEighthsOfADutyStepPerDegree) {
  EXPECT_EQ(frontend::EncodeFanSlope(195, 40), 0x27);
  EXPECT_EQ(frontend::EncodeFanSlope(51, 15), 27);
  EXPECT_EQ(frontend::EncodeFanSlope(204, 5), 0x46);  // the byte, before any limit
  EXPECT_EQ(frontend::EncodeFanSlope(10, 0), std::nullopt);
}

TEST(FanRegisters, PresetsAndFullSpeedWriteTheirSequences) {
  RecordingController controller;
  EXPECT_EQ(
      frontend::ProgramFanProfile(controller.access, 1,
                                  RecordWith(FanCurveKind::Pwm, FanMode::Standard, kPwmStandard),
                                  FanMode::Standard, 0),
      Status::Success);
  EXPECT_EQ(controller.writes, kPwmStandardCurve + Latch(1));

  RecordingController dc;
  const FanProfile dc_silent{{30, 50, 70, 75, 80}, {51, 102, 255, 255, 255}};
  EXPECT_EQ(frontend::ProgramFanProfile(dc.access, 2,
                                        RecordWith(FanCurveKind::Dc, FanMode::Silent, dc_silent),
                                        FanMode::Silent, 0),
            Status::Success);
  // 51 over 20 degrees is 2.55 a degree, 153 over 20 is 7.65: 0x14 and 0x3D.
  EXPECT_EQ(dc.writes, (Writes{{2, 0x31, 0},
                               {0, 0x70, 0x80},
                               {0, 0x71, 30},
                               {0, 0x72, 70},
                               {0, 0x73, 51},
                               {0, 0x74, 0x14},
                               {0, 0x75, 0},
                               {2, 0x30, 50},
                               {2, 0x33, 0},
                               {2, 0x31, 0x29 | 0x80},
                               {2, 0x35, 0},
                               {2, 0x39, 0}} +
                        Latch(2)));

  RecordingController full;
  EXPECT_EQ(frontend::ProgramFanProfile(full.access, 0, FanRecord{}, FanMode::FullSpeed, 0),
            Status::Success);
  EXPECT_EQ(full.writes,
            (Writes{{0, 0x60, 0x80}, {0, 0x63, 0xFF}, {2, 0x11, 0}, {2, 0x15, 0}, {2, 0x19, 0}}));
}

TEST(FanRegisters, AManualCurveGoesThroughItsInnerPoints) {
  struct Case {
    const char* name;
    FanProfile manual;
    uint8_t fan_off;
    uint8_t slope;
    uint8_t delta;
    uint8_t control;
  };
  const Case cases[] = {
      {"straight", {{0, 40, 55, 70, 75}, {51, 102, 153, 204, 255}}, 0, 27, 0, 0x80},
      {"bends up", {{0, 40, 55, 70, 75}, {51, 102, 123, 204, 255}}, 0, 11, 43 - 11, 0x80},
      // Steeper first: one line from point 1 to point 3.
      {"bends down", {{0, 40, 55, 70, 75}, {51, 102, 183, 204, 255}}, 0, 27, 0, 0x80},
      // 204 over 5 degrees is past the limit, and stays there rather than wrapping to 0x46.
      {"steep", {{0, 40, 45, 46, 75}, {51, 0, 204, 255, 255}}, 0, 0x7F, 0, 0x80},
      {"stops below point 1", {{0, 40, 55, 70, 75}, {51, 102, 153, 204, 255}}, 1, 27, 0, 40},
      // A falling segment counts as the steepest. 30%, 70%, 40% at 30, 50, 70 degrees: the second
      // falls, so it is the steeper and both are kept.
      {"falls after rising", {{0, 30, 50, 70, 75}, {51, 77, 179, 102, 255}}, 0, 0x28, 0x57, 0x80},
      // 80%, 50%, 100%: the first falls, so one line runs from point 1 to point 3.
      {"falls first", {{0, 30, 50, 70, 75}, {51, 204, 128, 255, 255}}, 0, 0x0A, 0, 0x80},
  };
  for (const Case& c : cases) {
    RecordingController controller;
    FanRecord record = RecordWith(FanCurveKind::Pwm, FanMode::Manual, c.manual);
    EXPECT_EQ(frontend::ProgramFanProfile(controller.access, 1, record, FanMode::Manual, c.fan_off),
              Status::Success);
    const auto& m = c.manual;
    EXPECT_EQ(controller.writes, (Writes{{2, 0x21, 0},
                                         {0, 0x69, uint8_t(m.temperature[1])},
                                         {0, 0x6A, uint8_t(m.temperature[3])},
                                         {0, 0x6B, uint8_t(m.duty[1])},
                                         {0, 0x6C, c.slope},
                                         {2, 0x20, uint8_t(m.temperature[2])},
                                         {2, 0x23, 0},
                                         {2, 0x21, uint8_t(c.delta | 0x80)},
                                         {2, 0x25, 0},
                                         {2, 0x29, 0}} +
                                  Latch(1) + Writes{{0, 0x68, c.control}}))
        << c.name;
  }
}

// A failed step ends the sequence and is returned: nothing is written on a value that was not read,
// nor after a write that failed, and the controller is not latched to a curve it took in part.
TEST(FanRegisters, AFailedStepEndsTheSequence) {
  const FanProfile manual{{0, 40, 55, 70, 75}, {51, 102, 153, 204, 255}};
  const Writes manual_start{{2, 0x21, 0}, {0, 0x69, 40}, {0, 0x6A, 70}, {0, 0x6B, 102}};
  const struct {
    const char* name;
    FanMode mode;
    std::optional<uint8_t> unreadable;
    size_t writable;
    Writes written;
    bool latched = false;
  } cases[] = {
      {"the slope's kept bit", FanMode::Manual, 0x6C, SIZE_MAX, manual_start},
      {"the fan's enable bit", FanMode::Standard, 0x16, SIZE_MAX, kPwmStandardCurve},
      {"the latch", FanMode::Manual, 0x0A, SIZE_MAX, {}},
      {"a write", FanMode::Manual, std::nullopt, 4, manual_start},
      // The fan's control, written after the latch, is still reported.
      {"the last write", FanMode::Manual, std::nullopt, 13, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingController controller;
    controller.unreadable = c.unreadable;
    controller.writable = c.writable;
    FanRecord record = RecordWith(FanCurveKind::Pwm, FanMode::Manual, manual);
    record.slot(frontend::FanSlot::Standard) = kPwmStandard;
    EXPECT_EQ(frontend::ProgramFanProfile(controller.access, 1, record, c.mode, 0),
              Status::DeviceError);
    if (!c.written.empty()) EXPECT_EQ(controller.writes, c.written);
    EXPECT_EQ(Contains(controller.writes, FanRegisterWrite{0, 0x0A, 0}), c.latched);
    for (const FanRegisterWrite& write : controller.writes) {
      if (c.unreadable) EXPECT_NE(write.reg, *c.unreadable) << "written over";
    }
  }
}

TEST(FanCurve, ClampKeepsTheManualCurveInShape) {
  std::array<uint32_t, 5> t{0, 30, 30, 30, 75};
  frontend::ClampFanCurve(t, 0);
  EXPECT_EQ(t, (std::array<uint32_t, 5>{0, 20, 25, 30, 75}));
  t = {0, 10, 40, 80, 90};
  frontend::ClampFanCurve(t, 0);
  EXPECT_EQ(t, (std::array<uint32_t, 5>{0, 10, 40, 75, 75}));

  EXPECT_EQ(frontend::DutyToPercent(128), 50u);
  EXPECT_EQ(frontend::PercentToDuty(50), 128u);
  const FanProfile points{{0, 40, 60, 70, 100}, {51, 102, 153, 204, 255}};
  EXPECT_EQ(frontend::PixelsToFanPoints(frontend::FanPointsToPixels(points, 495, 246)), points);
}

using FanModel = Machine;

MutableBytes Ventra() { return *engine::FindCachedVariable(u"Ventra", kSetupVariableGuid); }

TEST_F(FanModel, RecordsComeFromTheVariablesAndArePublished) {
  BootToSetup();
  MutableBytes ventra = Ventra();
  ventra[0] = 0;  // the processor fan at full speed, whatever its profile
  ventra[1] = 2;
  ventra[18] = 2;  // chassis fan 1 by PWM, Manual, with a top at 80 degrees
  ventra[19] = 3;
  ventra[18 + 5] = 80;
  frontend::BuildFanModel();

  EXPECT_EQ(frontend::WorkingFanRecord(0).mode, FanMode::FullSpeed);
  const FanRecord& chassis = frontend::WorkingFanRecord(1);
  EXPECT_EQ(chassis.curve_kind, FanCurveKind::Pwm);
  EXPECT_EQ(chassis.mode, FanMode::Manual);
  EXPECT_EQ(chassis.minimum_duty, 153u);
  EXPECT_TRUE(chassis.fan_off_capable);
  EXPECT_EQ(chassis.manual().temperature[3], 75u);
  EXPECT_EQ(chassis.manual().temperature[4], 75u);
  EXPECT_EQ(chassis.manual().duty[4], 255u);
  // The Standard preset of chassis fan 1 by PWM, Turbo 10 degrees sooner.
  EXPECT_EQ(chassis.slot(frontend::FanSlot::Standard).temperature,
            (std::array<uint32_t, 5>{0, 35, 50, 70, 75}));
  EXPECT_EQ(chassis.slot(frontend::FanSlot::Turbo).temperature[1], 25u);

  const auto* published = static_cast<const FanRecord*>(LocateProtocol(kFanModelProtocolGuid));
  ASSERT_TRUE(published);
  EXPECT_EQ(published[1].fan_id, 15u);
}

// A variable that an imported profile or damage filled past its range is read within it.
TEST_F(FanModel, ValuesPastTheirRangeAreReadWithinIt) {
  BootToSetup();
  const uint8_t calibration[3] = {0, 0, 250};  // chassis fan 2 "needs" 250%
  const uint32_t calibrated[3] = {0, 0, 1};    // by PWM
  ASSERT_EQ(SetVariable(u"FanCalibrateData", kFanCalibrateGuid, kVariableStored, calibration),
            Status::Success);
  ASSERT_EQ(
      SetVariable(u"FanCalibrateFlag", kSetupVariableGuid, kVariableStored, AsBytes(calibrated)),
      Status::Success);
  MutableBytes ventra = Ventra();
  ventra[1] = 9;         // no profile
  ventra[18 + 9] = 180;  // chassis fan 1's middle duty by DC, in percent
  ventra[36] = 2;        // chassis fan 2 by PWM, Manual, stopping at "2"
  ventra[36 + 1] = 3;
  ventra[36 + 15] = 2;
  frontend::BuildFanModel();

  EXPECT_EQ(frontend::WorkingFanRecord(0).mode, FanMode::Standard);
  EXPECT_EQ(frontend::WorkingFanRecord(1).manual().duty[2], 255u);
  const FanRecord& chassis2 = frontend::WorkingFanRecord(2);
  EXPECT_EQ(chassis2.minimum_duty, 255u);
  EXPECT_EQ(chassis2.fan_off, 1);
  for (const uint32_t duty : chassis2.manual().duty) EXPECT_EQ(duty, 255u);
}

TEST_F(FanModel, ApplyingStoresTheChoiceAndProgramsTheFan) {
  BootToSetup();
  frontend::BuildFanModel();
  board::ClearFanRegisterWrites();

  // The processor fan has no type to choose: it runs by DC, as its automatic control has it.
  EXPECT_EQ(frontend::ApplyFanSettings(14, FanMode::Silent, FanProfile{}, 2, 0), Status::Success);
  EXPECT_EQ(Ventra()[0], 1);
  EXPECT_EQ(Ventra()[1], 1);
  ASSERT_FALSE(board::FanRegisterWrites().empty());
  EXPECT_EQ(board::FanRegisterWrites().front(), (FanRegisterWrite{2, 0x11, 0}));

  const FanProfile manual{{0, 40, 55, 90, 75}, {153, 40, 153, 204, 255}};
  EXPECT_EQ(frontend::ApplyFanSettings(16, FanMode::Manual, manual, 1, 1), Status::Success);
  const Bytes chassis2 = Ventra().subspan(36, 18);
  EXPECT_EQ(chassis2[0], 2);
  EXPECT_EQ(chassis2[1], 3);
  EXPECT_EQ(chassis2[12], 40);  // the lower temperature by PWM
  EXPECT_EQ(chassis2[14], 20);  // the lower duty, raised to the working record's minimum
  EXPECT_EQ(chassis2[5], 75);
  EXPECT_EQ(chassis2[15], 1);
  EXPECT_EQ(board::FanRegisterWrites().back(), (FanRegisterWrite{0, 0x70, 40}));
  EXPECT_EQ(board::FanDuty(2, 39), 0);
  EXPECT_GT(board::FanDuty(2, 60), board::FanDuty(2, 45));

  EXPECT_EQ(frontend::ApplyFanSettings(15, FanMode::FullSpeed, FanProfile{}, 1, 0),
            Status::Success);
  EXPECT_EQ(Ventra()[18], 0);
  EXPECT_EQ(board::FanDuty(1, 20), 255);
}

// A profile changes the fan's control only where it does not give the type applied.
TEST_F(FanModel, ApplyingKeepsAControlThatGivesTheType) {
  enum Control : uint8_t { kFullSpeed, kAutomatic, kPwm, kDc };
  struct Case {
    const char* name;
    uint8_t control;
    bool detected_pwm;
    uint32_t type;
    uint8_t stored;
  } cases[] = {
      {"automatic, by DC", kAutomatic, false, 0, kAutomatic},
      {"automatic, by PWM", kAutomatic, true, 1, kAutomatic},
      {"automatic, switched to PWM", kAutomatic, false, 1, kPwm},
      {"automatic, switched to DC", kAutomatic, true, 0, kDc},
      {"full speed, to a profile", kFullSpeed, false, 0, kAutomatic},
      {"full speed, to a profile by PWM", kFullSpeed, false, 1, kPwm},
      {"DC kept", kDc, true, 0, kDc},
      {"PWM kept", kPwm, false, 1, kPwm},
      {"PWM switched to DC", kPwm, true, 0, kDc},
  };
  BootToSetup();
  frontend::BuildFanModel();
  for (const Case& test : cases) {
    const uint8_t features[7] = {0, 0, test.detected_pwm, 0, 0, 0, 0};
    ASSERT_EQ(SetVariable(u"SetupHWMFeatures", kSetupVariableGuid, kVariableStored, features),
              Status::Success);
    Ventra()[18] = test.control;
    EXPECT_EQ(frontend::ApplyFanSettings(15, FanMode::Silent, FanProfile{}, test.type, 0),
              Status::Success);
    EXPECT_EQ(Ventra()[18], test.stored) << test.name;
    EXPECT_EQ(Ventra()[19], 1) << test.name;
  }
}

}  // namespace
