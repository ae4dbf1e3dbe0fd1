/*
 * Feeds reports to the board's pointer device and checks what a reader gets who comes to them
 * late. The fixture installs the device and sets a 1024 by 768 area, so positions reported as
 * pixels times kPixel are read back as pixels. Reports pile up through At() until Drain() polls
 * them out, and the double-click test also moves the fake firmware's clock.
 */
#include "board/console/pointer_device.h"

#include <algorithm>

#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace {

using enum PointerState;

// The area is 1024 pixels wide, so a pixel is this many of the device's units.
constexpr int32_t kPixel = board::PointerReport::kRange / 1024;

struct Seen {
  int32_t x;
  PointerState state;

  bool operator==(const Seen&) const = default;
};

class PointerDevice : public testing::Test {
 protected:
  PointerDevice() {
    EXPECT_EQ(board::InstallPointerDevice(), Status::Success);
    device = LocateProtocol<PointerDeviceProtocol>();
    EXPECT_EQ(device->SetArea(device, 0, 0, 1024, 768), Status::Success);
    EXPECT_EQ(device->SetMode(device, PointerMode::Graphical), Status::Success);
  }

  static void At(int32_t x, bool left = false, int8_t wheel = 0) {
    board::ReportPointer({.x = x * kPixel, .left = left, .wheel = wheel});
  }

  // What a consumer sees that gets round to reading only now.
  std::vector<Seen> Drain() {
    std::vector<Seen> seen;
    // Readings equal to the one before are dropped, so the idle turns after the last report add
    // nothing. A state that comes back after another is kept.
    for (int turn = 0; turn < 100; ++turn) {
      Seen now{};
      int32_t y = 0;
      EXPECT_EQ(device->Update(device), Status::Success);
      EXPECT_EQ(device->GetPosition(device, &now.x, &y, nullptr), Status::Success);
      EXPECT_EQ(device->GetState(device, &now.state), Status::Success);
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    return seen;
  }

  fake::Firmware& firmware = fake::Firmware::Get();
  PointerDeviceProtocol* device;
};

TEST_F(PointerDevice, MergesMovesButKeepsEveryPressAndWheelStep) {
  At(10), At(20), At(30);
  At(30, true), At(200, true), At(300, true), At(300);
  // A wheel value of -2 is read as two steps, with a None between them that lets the reader tell
  // them apart.
  At(300, false, -2);

  const std::vector<Seen> expected{{30, None},       {30, LeftDown}, {300, LeftDown},  {300, None},
                                   {300, WheelDown}, {300, None},    {300, WheelDown}, {300, None}};
  EXPECT_TRUE(device->IsBusy(device));
  EXPECT_EQ(Drain(), expected);
  EXPECT_FALSE(device->IsBusy(device));
}

TEST_F(PointerDevice, ATrembleDoesNotTurnAClickIntoADrag) {
  // Moves of one or two pixels around the press are swallowed: even the release at 101 is read at
  // 100.
  At(100), At(100, true), At(102, true), At(101);
  EXPECT_EQ(Drain(), (std::vector<Seen>{{100, None}, {100, LeftDown}, {100, None}}));
}

TEST_F(PointerDevice, OnlyAQuickSecondClickInPlaceIsADoubleClick) {
  const auto click = [&](int32_t x) {
    At(x), At(x, true), At(x);
    return std::ranges::count(Drain(), Aux, &Seen::state);
  };
  EXPECT_EQ(click(100), 0);
  EXPECT_EQ(click(100), 1);
  EXPECT_EQ(click(100), 0) << "a third click starts anew";
  EXPECT_EQ(click(200), 0);
  // Same place as the click before, so the 450 ms alone keep this pair from counting.
  firmware.clock.Advance(Milliseconds(450));
  EXPECT_EQ(click(200), 0);
}

TEST_F(PointerDevice, AFloodOfReportsLeavesNoButtonStuck) {
  // 400 reports against the 100 turns of Drain(). The last release, at 5 * 199 = 995, has to come
  // through whatever else is dropped.
  for (int x = 0; x < 200; ++x) At(5 * x, true), At(5 * x);
  EXPECT_EQ(Drain().back(), (Seen{995, None}));
}

TEST_F(PointerDevice, ClicksWhileReportingIsOffAreNotReplayed) {
  EXPECT_EQ(device->SetReporting(device, PointerReporting::Off), Status::Success);
  At(50, true), At(50);
  EXPECT_EQ(device->SetReporting(device, PointerReporting::On), Status::Success);
  EXPECT_EQ(Drain(), (std::vector<Seen>{{50, None}}));
}

}  // namespace
