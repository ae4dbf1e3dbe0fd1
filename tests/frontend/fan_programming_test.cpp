// What the fan controller is programmed with from the Ventra page, for every preset and for manual
// curves of each shape, checked against a model of the controller's register encoding; and what
// reaches "Ventra" when the variables read at the page's opening are damaged or the controller
// fails.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/sensors/fan_controller.h"
#include "engine/services/engine_service.h"
#include "frontend/elements/window.h"
#include "frontend/screens/fan_page.h"
#include "platform/contains.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/variable.h"
#include "resources/styles/fan_page.h"
#include "tests/frontend/fan_register_faults.h"
#include "tests/machine/machine.h"

namespace {

using board::FanRegisterWrite;
using Writes = std::vector<FanRegisterWrite>;

// ---- A model of the controller's programming ----

// Duty steps per degree in eighths, 32-bit signed, taken as a byte.
uint8_t Slope(int32_t rise, int32_t run) {
  return static_cast<uint8_t>(((rise / run) << 3) | (((rise * 1000 / run) % 1000) / 125));
}
uint8_t Limited(uint8_t slope) { return slope > 0x7F ? 0x7F : slope; }

uint8_t PercentToDuty(uint32_t percent) {
  return static_cast<uint8_t>(static_cast<float>(percent) * 255 / 100 + 0.5f);
}

// The latch is checked apart: the bits it sets depend on what the registers held.
constexpr size_t kLatchWrites = 3;

// Fan n from 0; the writes before the latch.
Writes OneSlope(int n, uint8_t t0, uint8_t t1, uint8_t d0) {
  const auto a = static_cast<uint8_t>(8 * n), b = static_cast<uint8_t>(16 * n);
  return {{0, uint8_t(0x60 + a), 0x80},
          {0, uint8_t(0x61 + a), t0},
          {0, uint8_t(0x62 + a), t1},
          {0, uint8_t(0x63 + a), d0},
          {0, uint8_t(0x64 + a), uint8_t(Slope(255 - d0, t1 - t0) & 0x7F)},
          {0, uint8_t(0x65 + a), 0},
          {2, uint8_t(0x11 + b), 0},
          {2, uint8_t(0x15 + b), 0},
          {2, uint8_t(0x19 + b), 0}};
}

Writes TwoSlopes(int n, uint8_t t0, uint8_t t1, uint8_t t2, uint8_t d0, uint8_t d1) {
  const auto a = static_cast<uint8_t>(8 * n), b = static_cast<uint8_t>(16 * n);
  const uint8_t s1 = Slope(d1 - d0, t1 - t0);
  const uint8_t s2 = Slope(255 - d1, t2 - t1);
  return {{2, uint8_t(0x11 + b), 0},  {0, uint8_t(0x60 + a), 0x80},
          {0, uint8_t(0x61 + a), t0}, {0, uint8_t(0x62 + a), t2},
          {0, uint8_t(0x63 + a), d0}, {0, uint8_t(0x64 + a), uint8_t(s1 & 0x7F)},
          {0, uint8_t(0x65 + a), 0},  {2, uint8_t(0x10 + b), t1},
          {2, uint8_t(0x13 + b), 0},  {2, uint8_t(0x11 + b), uint8_t(uint8_t(s2 - s1) | 0x80)},
          {2, uint8_t(0x15 + b), 0},  {2, uint8_t(0x19 + b), 0}};
}

Writes FullSpeed(int n) {
  const auto a = static_cast<uint8_t>(8 * n), b = static_cast<uint8_t>(16 * n);
  return {{0, uint8_t(0x60 + a), 0x80},
          {0, uint8_t(0x63 + a), 0xFF},
          {2, uint8_t(0x11 + b), 0},
          {2, uint8_t(0x15 + b), 0},
          {2, uint8_t(0x19 + b), 0}};
}

struct Point {
  uint8_t temperature, duty;
};

// The manual curve through its three inner points, before the latch. The first slope's register
// held no bit 7 before, as every curve writes it without.
Writes ManualCurve(int n, Point p1, Point p2, Point p3) {
  const auto a = static_cast<uint8_t>(8 * n), b = static_cast<uint8_t>(16 * n);
  uint8_t first = p2.temperature > p1.temperature
                      ? Limited(Slope(p2.duty - p1.duty, p2.temperature - p1.temperature))
                      : 0x7F;
  const uint8_t second = p3.temperature > p2.temperature
                             ? Limited(Slope(p3.duty - p2.duty, p3.temperature - p2.temperature))
                             : 0x7F;
  uint8_t delta = 0;
  if (first > second && p3.temperature > p1.temperature) {
    first = Limited(Slope(p3.duty - p1.duty, p3.temperature - p1.temperature));
  } else {
    delta = static_cast<uint8_t>(second - first);
  }
  return {{2, uint8_t(0x11 + b), 0},
          {0, uint8_t(0x61 + a), p1.temperature},
          {0, uint8_t(0x62 + a), p3.temperature},
          {0, uint8_t(0x63 + a), p1.duty},
          {0, uint8_t(0x64 + a), first},
          {2, uint8_t(0x10 + b), p2.temperature},
          {2, uint8_t(0x13 + b), 0},
          {2, uint8_t(0x11 + b), uint8_t(delta | 0x80)},
          {2, uint8_t(0x15 + b), 0},
          {2, uint8_t(0x19 + b), 0}};
}

const char16_t* const kFanNames[] = {u"CPU FAN", u"CHA1 FAN", u"CHA2 FAN"};

// "Ventra" fan block fields; the PWM variant of the lower and middle ones follows the DC one.
enum VentraField : size_t {
  kFieldControl = 0,
  kFieldProfile = 1,
  kFieldUpperTemperature = 5,
  kFieldUpperDuty = 6,
  kFieldMiddleTemperature = 7,
  kFieldMiddleDuty = 9,
  kFieldLowerTemperature = 11,
  kFieldLowerDuty = 13,
  kFieldFanOff = 15,
};
constexpr uint8_t kDc = 3, kPwm = 2;

class FanProgramming : public Machine {
 protected:
  static MutableBytes Variable(StringView name) {
    return *engine::FindCachedVariable(name, kSetupVariableGuid);
  }
  static MutableBytes Block(int fan) { return Variable(u"Ventra").subspan(18 * fan, 18); }
  // Fan n's block (from 0) on a type, its profile and its manual curve, in degrees and percent.
  static MutableBytes SetCurve(int fan, uint8_t control, uint8_t profile,
                               const uint8_t (&curve)[6]) {
    MutableBytes block = Block(fan);
    const size_t variant = control == kPwm ? 1 : 0;
    block[kFieldControl] = control;
    block[kFieldProfile] = profile;
    block[kFieldLowerTemperature + variant] = curve[0];
    block[kFieldLowerDuty + variant] = curve[1];
    block[kFieldMiddleTemperature + variant] = curve[2];
    block[kFieldMiddleDuty + variant] = curve[3];
    block[kFieldUpperTemperature] = curve[4];
    block[kFieldUpperDuty] = curve[5];
    return block;
  }
  static Writes RegisterWrites() {
    return {board::FanRegisterWrites().begin(), board::FanRegisterWrites().end()};
  }
  void OpenOn(int fan) {
    Press(Key::F6);
    ASSERT_TRUE(Shows(u"Optimize All"));
    ClickText(kFanNames[fan]);
    board::ClearFanRegisterWrites();
  }
  // The writes of a curve, the latch of fan n (from 0) at their end, checked by its bits.
  static void ExpectLatched(const Writes& writes, const Writes& curve, int n,
                            const Writes& after = {}) {
    ASSERT_EQ(writes.size(), curve.size() + kLatchWrites + after.size());
    EXPECT_EQ(Writes(writes.begin(), writes.begin() + static_cast<ptrdiff_t>(curve.size())), curve);
    const FanRegisterWrite* latch = &writes[curve.size()];
    EXPECT_EQ(latch[0].bank, 0);
    EXPECT_EQ(latch[0].reg, 0x14 + n + 1);
    EXPECT_TRUE(latch[0].value & 0x80);
    EXPECT_EQ(latch[1].reg, 0x0A);
    EXPECT_TRUE(latch[1].value & 0x80);
    EXPECT_EQ(latch[2].reg, 0x0A);
    EXPECT_EQ(latch[2].value, latch[1].value & 0x7F);
    EXPECT_EQ(Writes(writes.end() - static_cast<ptrdiff_t>(after.size()), writes.end()), after);
  }
};

// Standard, Silent, Turbo and Full Speed for each fan and control type: the preset of
// "VentraConfig", Turbo sooner and Silent later by their offsets; three points by DC, two by PWM.
TEST_F(FanProgramming, EachPresetIsProgrammedFromVentraConfig) {
  BootToSetup();
  const Bytes config = Variable(u"VentraConfig");
  const struct {
    int fan;
    uint8_t control;
  } cases[] = {{0, kDc}, {1, kDc}, {1, kPwm}, {2, kDc}, {2, kPwm}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fan) + (c.control == kDc ? " DC" : " PWM"));
    Block(c.fan)[kFieldControl] = c.control;
    Block(c.fan)[kFieldProfile] = 0;
    OpenOn(c.fan);
    const bool pwm = c.control == kPwm;
    const size_t base = 18 * c.fan + (pwm ? 9 : 0);
    const struct {
      const char* name;
      const char16_t* button;
      uint8_t profile;
      int offset_sign;
      size_t offsets;
    } presets[] = {{"Silent", u"Silent", 1, +1, pwm ? 69u : 64u},
                   {"Turbo", u"Turbo", 2, -1, pwm ? 59u : 54u},
                   {"Standard", u"Standard", 0, 0, 0}};
    for (const auto& preset : presets) {
      SCOPED_TRACE(preset.name);
      uint8_t t[3];
      for (size_t i = 0; i < 3; ++i) {
        t[i] = static_cast<uint8_t>(config[base + i] +
                                    preset.offset_sign *
                                        (preset.offsets ? config[preset.offsets + i] : 0));
      }
      const uint8_t d0 = config[base + 5], d1 = config[base + 6];
      board::ClearFanRegisterWrites();
      ClickText(preset.button);
      ExpectLatched(
          RegisterWrites(),
          pwm ? OneSlope(c.fan, t[0], t[1], d0) : TwoSlopes(c.fan, t[0], t[1], t[2], d0, d1),
          c.fan);
      EXPECT_EQ(Block(c.fan)[kFieldProfile], preset.profile);
      EXPECT_EQ(Block(c.fan)[kFieldControl], c.control);
    }
    board::ClearFanRegisterWrites();
    ClickText(u"Full Speed");
    EXPECT_EQ(RegisterWrites(), FullSpeed(c.fan));  // and no latch
    EXPECT_EQ(Block(c.fan)[kFieldControl], 0);
    EXPECT_EQ(board::FanDuty(static_cast<size_t>(c.fan), 10), 255);
    // A preset after Full Speed takes the fan off full speed, or it would run at full speed
    // again once saved.
    ClickText(u"Silent");
    EXPECT_NE(Block(c.fan)[kFieldControl], 0);
    EXPECT_EQ(Block(c.fan)[kFieldProfile], 1);
    Press(Key::Escape);
  }
}

// A manual curve as "Ventra" holds it: percentages, a curve kept in shape, applied as soon as
// Manual is chosen.
struct ManualCase {
  const char* name;
  uint8_t lower_t, lower_p, middle_t, middle_p, upper_t, upper_p;
  Point p1, p2, p3;  // as programmed
};

// Duties: 20% 51, 30% 77, 40% 102, 50% 128, 60% 153, 70% 179, 80% 204, 100% 255.
const ManualCase kManualCases[] = {
    {"rising evenly", 40, 40, 55, 60, 70, 80, {40, 102}, {55, 153}, {70, 204}},
    {"steeper second", 30, 30, 50, 40, 70, 100, {30, 77}, {50, 102}, {70, 255}},
    {"steeper first", 30, 30, 50, 80, 70, 100, {30, 77}, {50, 204}, {70, 255}},
    {"falling second", 30, 30, 50, 70, 70, 40, {30, 77}, {50, 179}, {70, 102}},
    {"falling first", 30, 80, 50, 50, 70, 100, {30, 204}, {50, 128}, {70, 255}},
    {"flat", 30, 50, 50, 50, 70, 50, {30, 128}, {50, 128}, {70, 128}},
    {"all at 0 degrees", 0, 30, 0, 50, 0, 70, {0, 77}, {5, 128}, {10, 179}},
    {"past 75 degrees", 90, 30, 90, 50, 90, 70, {65, 77}, {70, 128}, {75, 179}},
    {"past full duty", 30, 150, 50, 200, 70, 250, {30, 255}, {50, 255}, {70, 255}},
};

TEST_F(FanProgramming, AManualCurveIsProgrammedThroughItsThreePoints) {
  BootToSetup();
  for (const bool pwm : {false, true})
    for (const ManualCase& c : kManualCases) {
      SCOPED_TRACE(std::string(c.name) + (pwm ? " by PWM" : " by DC"));
      constexpr int kFan = 2;  // the second chassis fan, which has both types
      const size_t variant = pwm ? 1 : 0;
      MutableBytes block =
          SetCurve(kFan, pwm ? kPwm : kDc, 0,
                   {c.lower_t, c.lower_p, c.middle_t, c.middle_p, c.upper_t, c.upper_p});
      block[kFieldFanOff] = 0;
      // The PWM minimum is 60%: keep the curves above it by calibrating both types to 20%.
      const uint8_t calibration[3] = {20, 20, 20};
      const uint32_t calibrated[3] = {0, 0, pwm ? 1u : 2u};
      ASSERT_EQ(SetVariable(u"FanCalibrateData", kFanCalibrateGuid, kVariableStored, calibration),
                Status::Success);
      ASSERT_EQ(SetVariable(u"FanCalibrateFlag", kSetupVariableGuid, kVariableStored,
                            AsBytes(calibrated)),
                Status::Success);
      OpenOn(kFan);
      ClickText(u"Manual");
      ExpectLatched(RegisterWrites(), ManualCurve(kFan, c.p1, c.p2, c.p3), kFan, {{0, 0x70, 0x80}});
      EXPECT_EQ(block[kFieldProfile], 3);
      EXPECT_EQ(block[kFieldLowerTemperature + variant], c.p1.temperature);
      EXPECT_EQ(block[kFieldMiddleTemperature + variant], c.p2.temperature);
      EXPECT_EQ(block[kFieldUpperTemperature], c.p3.temperature);
      EXPECT_EQ(block[kFieldMiddleDuty + variant], std::min<uint8_t>(c.middle_p, 100));
      Press(Key::Escape);
    }
}

// The calibrated least duty of a fan is a floor of its manual curve; a damaged calibration is
// read as none, whose floor is 20% by DC.
TEST_F(FanProgramming, TheCalibratedLeastDutyIsTheCurvesFloor) {
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    std::vector<uint8_t> flags;
    uint8_t floor;
  } cases[] = {
      {"calibrated", {40, 40, 40}, {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, 102},
      {"short data", {40}, {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, 51},
      {"short flags", {40, 40, 40}, {2, 0, 0, 0}, 51},
      {"not calibrated", {40, 40, 40}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 51},
  };
  BootToSetup();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetVariable(u"FanCalibrateData", kFanCalibrateGuid, kVariableStored, c.data),
              Status::Success);
    ASSERT_EQ(SetVariable(u"FanCalibrateFlag", kSetupVariableGuid, kVariableStored, c.flags),
              Status::Success);
    MutableBytes block = SetCurve(1, kDc, 0, {30, 0, 50, 70, 70, 100});
    OpenOn(1);
    ClickText(u"Manual");
    EXPECT_TRUE(Contains(RegisterWrites(), FanRegisterWrite{0, 0x6B, c.floor}));
    EXPECT_EQ(board::FanDuty(1, 30), c.floor);
    EXPECT_EQ(block[kFieldLowerDuty],
              static_cast<uint8_t>(static_cast<float>(c.floor) * 100 / 255 + 0.5f));
    Press(Key::Escape);
  }
}

// The stopping temperature of a chassis fan by PWM is its first point's.
TEST_F(FanProgramming, AFanThatMayStopIsStoppedBelowItsFirstPoint) {
  BootToSetup();
  MutableBytes block = SetCurve(2, kPwm, 3, {35, 70, 50, 80, 70, 100});
  block[kFieldFanOff] = 1;
  OpenOn(2);
  ClickText(u"Manual");
  ExpectLatched(RegisterWrites(),
                ManualCurve(2, {35, PercentToDuty(70)}, {50, PercentToDuty(80)}, {70, 255}), 2,
                {{0, 0x70, 35}});
  EXPECT_EQ(board::FanDuty(2, 34), 0);
  EXPECT_EQ(block[kFieldFanOff], 1);

  // Taken off again.
  Click({731, 601});
  board::ClearFanRegisterWrites();
  ClickText(u"Apply");
  ASSERT_FALSE(RegisterWrites().empty());
  EXPECT_EQ(RegisterWrites().back(), (FanRegisterWrite{0, 0x70, 0x80}));
  EXPECT_EQ(block[kFieldFanOff], 0);
}

// The corner of a manual point at (t degrees, p percent).
constexpr gfx::IntPoint kCurveArea{325, 244};
gfx::IntPoint PointAt(uint32_t t, uint32_t p) {
  const int x = static_cast<int>(495.0f * static_cast<float>(t) / 100 + 0.5f);
  const int y = static_cast<int>(246 - static_cast<float>(p) * 246 / 100 + 0.5f);
  return {kCurveArea.x + x + 10, kCurveArea.y + y + 10};
}

// Undo on one fan leaves the other's unapplied curve alone, and Apply there applies what it shows.
TEST_F(FanProgramming, UndoAndApplyBelongToTheirFan) {
  namespace fan = frontend::style::fan;
  const auto enabled = [](frontend::StyleKey key) {
    return frontend::FanWindow().FindNodeByKey(key)->state() != frontend::ControlState::Disabled;
  };
  BootToSetup();
  for (const int n : {1, 2}) {
    Block(n)[kFieldControl] = kDc;
    Block(n)[kFieldMiddleTemperature] = 50;
    Block(n)[kFieldMiddleDuty] = 60;
    Block(n)[kFieldUpperDuty] = 100;
  }
  OpenOn(1);
  ClickText(u"Manual");
  Drag(PointAt(50, 60), PointAt(50, 80));
  ClickText(u"CHA2 FAN");
  ClickText(u"Manual");
  Drag(PointAt(50, 60), PointAt(50, 90));
  ClickText(u"CHA1 FAN");
  ASSERT_TRUE(enabled(fan::kUndo));
  ClickText(u"Undo");
  EXPECT_FALSE(enabled(fan::kUndo));
  EXPECT_FALSE(enabled(fan::kApply));

  ClickText(u"CHA2 FAN");
  EXPECT_TRUE(enabled(fan::kUndo));
  EXPECT_TRUE(enabled(fan::kApply));
  board::ClearFanRegisterWrites();
  ClickText(u"Apply");
  EXPECT_EQ(Block(2)[kFieldMiddleDuty], 90);
  EXPECT_EQ(Block(1)[kFieldMiddleDuty], 60);
  EXPECT_TRUE(Contains(RegisterWrites(), FanRegisterWrite{2, 0x30, 50}));
  for (const FanRegisterWrite& write : RegisterWrites()) {
    EXPECT_FALSE(write.bank == 0 && write.reg >= 0x68 && write.reg <= 0x6D) << int{write.reg};
  }

  // Back on the first fan, nothing was left to apply.
  ClickText(u"CHA1 FAN");
  EXPECT_FALSE(enabled(fan::kApply));
  board::ClearFanRegisterWrites();
  ClickText(u"Apply");
  EXPECT_TRUE(RegisterWrites().empty());
  EXPECT_EQ(Block(1)[kFieldMiddleDuty], 60);
}

// Dragged points keep the curve rising: five degrees from a neighbour, never below the first
// point's duty, and pushing their neighbours along.
TEST_F(FanProgramming, DraggedPointsKeepTheCurveRising) {
  BootToSetup();
  MutableBytes block = SetCurve(1, kDc, 3, {30, 30, 50, 60, 70, 80});
  OpenOn(1);
  ClickText(u"Manual");

  Drag(PointAt(50, 60), PointAt(70, 60));  // onto the upper point
  ClickText(u"Apply");
  EXPECT_EQ(block[kFieldMiddleTemperature], 65);
  EXPECT_EQ(block[kFieldUpperTemperature], 70);
  EXPECT_EQ(block[kFieldMiddleDuty], 60);

  Drag(PointAt(65, 60), PointAt(65, 0));  // below the least duty, 20%: the lower point with it
  ClickText(u"Apply");
  EXPECT_EQ(block[kFieldMiddleDuty], 20);
  EXPECT_EQ(block[kFieldLowerDuty], 20);
  EXPECT_EQ(block[kFieldUpperDuty], 80);

  Drag(PointAt(65, 20), PointAt(65, 95));  // above the upper point: it rises with it
  ClickText(u"Apply");
  EXPECT_EQ(block[kFieldMiddleDuty], 95);
  EXPECT_EQ(block[kFieldUpperDuty], 95);
  EXPECT_EQ(block[kFieldLowerDuty], 20);
}

// A controller that refuses a write is not latched to a curve that it took in part, and the user
// is told.
TEST_F(FanProgramming, AWriteTheControllerRefusesIsReported) {
  BootToSetup();
  Block(0)[kFieldControl] = kDc;
  OpenOn(0);
  auto& access = *LocateProtocol<FanRegisterAccessProtocol>();
  const auto write = access.Write;
  static decltype(FanRegisterAccessProtocol::Write) real_write;
  static int calls;
  real_write = write;
  calls = 0;
  access.Write = [](uint8_t bank, uint8_t reg, uint8_t value) {
    if (++calls == 4) return Status::DeviceError;
    return real_write(bank, reg, value);
  };
  ClickText(u"Silent");
  access.Write = write;
  const Writes writes = RegisterWrites();
  for (const FanRegisterWrite& w : writes) {
    EXPECT_FALSE(w.bank == 0 && (w.reg == 0x15 || w.reg == 0x0A)) << int{w.reg};
  }
  EXPECT_TRUE(Shows(u"The fan controller did not take the new settings."));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Optimize All"));
}

// A manual curve keeps the first slope register's own bit: when that register cannot be read, it is
// not written with a guess, and nothing is latched.
TEST_F(FanProgramming, AManualCurveOverAnUnreadableRegisterIsNotLatched) {
  BootToSetup();
  Block(1)[kFieldControl] = kDc;
  OpenOn(1);
  {
    const FailingFanRegisterReads failing;
    ClickText(u"Manual");
  }
  for (const FanRegisterWrite& w : RegisterWrites()) {
    EXPECT_FALSE(w.bank == 0 && (w.reg == 0x6C || w.reg == 0x16 || w.reg == 0x0A)) << int{w.reg};
  }
  EXPECT_TRUE(Shows(u"The fan controller did not take the new settings."));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Optimize All"));
  EXPECT_EQ(Block(1)[kFieldProfile], 3);
}

}  // namespace
