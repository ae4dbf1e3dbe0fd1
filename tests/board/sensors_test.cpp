// The board's simulated sensors and fan controller.

#include "board/sensors/sensors.h"

#include <string>

#include "board/sensors/fan_controller.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "tests/machine/machine.h"

namespace {

using BoardSensors = Machine;

TEST_F(BoardSensors, TheMonitorTabShowsReadingsThatMove) {
  BootToSetup();
  ClickText(u"Monitor");
  const String first = ValueOf(u"CPU Temperature");
  EXPECT_TRUE(first.ends_with(u" °C")) << fake::ToUtf8(first);
  EXPECT_TRUE(ValueOf(u"CPU Fan").ends_with(u" RPM"));
  // The rail wanders by a few millivolts about 12.096 V.
  const String rail = ValueOf(u"+12 V");
  // Two prefixes are needed because the wandering crosses 12.1: 12.098 starts with 12.0 and 12.101
  // with 12.1.
  EXPECT_TRUE(rail.starts_with(u"12.0") || rail.starts_with(u"12.1")) << fake::ToUtf8(rail);
  EXPECT_TRUE(rail.ends_with(u" V")) << fake::ToUtf8(rail);
  Screenshot("board_monitor_readings");

  // Ends as soon as the reading differs from the first one; the 20 seconds are just the limit.
  EXPECT_TRUE(RunUntil([&] { return ValueOf(u"CPU Temperature") != first; }, Seconds(20)));
}

TEST_F(BoardSensors, AFanFollowsTheCurveItIsProgrammedWith) {
  PowerOn();
  auto* fans = LocateProtocol<FanRegisterAccessProtocol>();
  auto* sensors = LocateProtocol<SensorReadingProtocol>();
  ASSERT_TRUE(fans && sensors);
  // Held still so that both readings of the fan's speed are taken at one temperature, and the rise
  // between them comes from the new curve.
  board::HoldProcessorTemperature(500);
  const int32_t before = sensors->ReadFanSpeed(Sensor::ChassisFan1);

  // Chassis fan 1: a single slope from 20 degrees at 40% to full speed at 45.
  EXPECT_EQ(fans->Write(0, 0x69, 20), Status::Success);
  EXPECT_EQ(fans->Write(0, 0x6A, 45), Status::Success);
  EXPECT_EQ(fans->Write(0, 0x6B, 102), Status::Success);
  // The slope is in eighths of a duty step per degree: 153 * 8 / 25 = 48, rounded down, where 25
  // is the span from 20 to 45 degrees.
  EXPECT_EQ(fans->Write(0, 0x6C, (255 - 102) * 8 / 25), Status::Success);
  EXPECT_EQ(fans->Write(2, 0x21, 0), Status::Success);
  EXPECT_GT(sensors->ReadFanSpeed(Sensor::ChassisFan1), before + 500);
  EXPECT_EQ(board::FanDuty(1, 50), 255);
  EXPECT_EQ(board::FanDuty(1, 20), 102);
  // Ten degrees up the slope: 48 * 10 / 8 = 60, so the duty is 162. The order of the operations
  // matters, as each division rounds down.
  EXPECT_EQ(board::FanDuty(1, 30), 102 + (255 - 102) * 8 / 25 * 10 / 8);

  // Stopped below 35 degrees.
  EXPECT_EQ(fans->Write(0, 0x68, 35), Status::Success);
  // The stop outranks the slope, which would give more than 102 at 34 degrees.
  EXPECT_EQ(board::FanDuty(1, 34), 0);
  EXPECT_EQ(board::FanDuty(1, 2), 0);
  ASSERT_GE(board::FanRegisterWrites().size(), 6u);
  EXPECT_EQ(board::FanRegisterWrites().back(), (board::FanRegisterWrite{0, 0x68, 35}));
  // The other fans keep their curves.
  EXPECT_EQ(board::FanDuty(0, 2), board::FanDuty(0, 30));
}

}  // namespace

namespace {

// The tiles beside the tuning page's voltages read what the monitor reads.
TEST_F(BoardSensors, TheTuningVoltageTilesShowTheBoardsVoltages) {
  BootToSetup();
  ClickText(u"Tuning");
  // Turns a reading such as 1.225V into 1 * 1000 + 225 = 1225. The three digits behind the point
  // are taken as millivolts, so the tile has to show three decimals. Text without a point gives 0,
  // which fails the comparisons below.
  const auto millivolts = [this](StringView prompt) {
    const String text = ValueOf(prompt);
    EXPECT_TRUE(text.ends_with(u"V")) << fake::ToUtf8(prompt) << ": " << fake::ToUtf8(text);
    const size_t point = text.find(u'.');
    if (point == String::npos) return 0;
    return std::stoi(fake::ToUtf8(text.substr(0, point))) * 1000 +
           std::stoi(fake::ToUtf8(text.substr(point + 1, 3)));
  };
  EXPECT_NEAR(millivolts(u"CPU Core Voltage"), 1225, 20);
  EXPECT_NEAR(millivolts(u"SoC Voltage"), 1100, 20);
  EXPECT_EQ(millivolts(u"DRAM Voltage"), 1350);
  Screenshot("board_tuning_voltages");
}

}  // namespace
