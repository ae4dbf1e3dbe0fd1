// The Ventra page on the whole system: presets, the curve editor, undo and apply, and what reaches
// the fan controller.

#include "frontend/screens/fan_page.h"

#include <map>
#include <vector>

#include "board/sensors/fan_controller.h"
#include "engine/services/engine_service.h"
#include "frontend/elements/window.h"
#include "platform/contains.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/platform_sensors.h"
#include "resources/styles/fan_page.h"
#include "tests/frontend/fan_register_faults.h"
#include "tests/machine/machine.h"
#include "tests/machine/screen_text.h"
#include "toolkit/controls/pictures/image_button.h"
#include "toolkit/core/assets/image_cache.h"

namespace {

using board::FanRegisterWrite;
using Writes = std::vector<FanRegisterWrite>;

// The curve editor's drawing area, and where a point's middle is when its corner is at (x, y).
constexpr gfx::IntPoint kCurveArea{325, 244};
constexpr int kHalfPoint = 10;
gfx::IntPoint PointAt(int x, int y) {
  return {kCurveArea.x + x + kHalfPoint, kCurveArea.y + y + kHalfPoint};
}

class FanPage : public Machine {
 protected:
  void Open() {
    BootToSetup();
    Press(Key::F6);
    ASSERT_TRUE(Shows(u"Optimize All"));
    board::ClearFanRegisterWrites();
  }
  Writes RegisterWrites() const {
    return {board::FanRegisterWrites().begin(), board::FanRegisterWrites().end()};
  }
  Bytes Ventra() const { return *engine::FindCachedVariable(u"Ventra", kSetupVariableGuid); }

  // Whether a pixel of the accent colour, as the curve and a marked text are drawn, lies within
  // `reach` of the point.
  bool AccentNear(gfx::IntPoint point, int reach) const {
    return PixelNear(point, reach, [](uint32_t pixel) {
      const auto near = [&](int shift, int wanted) {
        return std::abs(static_cast<int>((pixel >> shift) & 0xFF) - wanted) < 40;
      };
      return near(16, 0x1C) && near(8, 0xEC) && near(0, 0xFE);
    });
  }
  // A fan list entry in the accent colour: the chosen one, while neither focus nor pointer is on
  // it.
  bool IsMarked(StringView entry) const { return AccentNear(Locate(entry), 8); }
};

// The numbers shown along the curve's axes, by value: the middle of each on the screen.
struct AxisNumbers {
  std::map<uint32_t, gfx::IntPoint> temperatures;
  std::map<uint32_t, gfx::IntPoint> duties;
};

AxisNumbers ReadAxisNumbers() {
  namespace fan = frontend::style::fan;
  AxisNumbers numbers;
  const std::vector<ScreenText> texts = ReadScreenTexts();
  for (const auto& node : frontend::FanWindow().root()->children()) {
    const bool temperature = node->style() == fan::kTemperatureNumber;
    if (!temperature && node->style() != fan::kDutyNumber) continue;
    const toolkit::CView& view = *node->view();
    for (const ScreenText& shown : texts) {
      const gfx::IntPoint middle = shown.middle;
      if (middle.x < view.GetScreenX() || middle.x >= view.GetScreenX() + view.GetWidth() ||
          middle.y < view.GetScreenY() || middle.y >= view.GetScreenY() + view.GetHeight()) {
        continue;
      }
      uint32_t value = 0;
      for (const char16_t digit : shown.text) value = value * 10 + (digit - u'0');
      (temperature ? numbers.temperatures : numbers.duties)[value] = middle;
    }
  }
  return numbers;
}

std::vector<uint32_t> Keys(const std::map<uint32_t, gfx::IntPoint>& numbers) {
  std::vector<uint32_t> keys;
  for (const auto& [key, point] : numbers) keys.push_back(key);
  return keys;
}

Writes operator+(Writes a, const Writes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Fan n, from 0: the latch after a first one, whose bits are then already set.
Writes Latch(uint8_t fan) {
  return {{0, uint8_t(0x15 + fan), 0x80}, {0, 0x0A, 0x80}, {0, 0x0A, 0}};
}

TEST_F(FanPage, APresetIsProgrammedAtOnce) {
  Open();
  Screenshot("fan_page");
  ClickText(u"Silent");
  // The processor fan's DC preset with the Silent offsets: 0, 40, 60 degrees, 51 then 77.
  EXPECT_EQ(RegisterWrites(), (Writes{{2, 0x11, 0},
                                      {0, 0x60, 0x80},
                                      {0, 0x61, 0},
                                      {0, 0x62, 60},
                                      {0, 0x63, 51},
                                      {0, 0x64, 5},
                                      {0, 0x65, 0},
                                      {2, 0x10, 40},
                                      {2, 0x13, 0},
                                      {2, 0x11, 0xC2},
                                      {2, 0x15, 0},
                                      {2, 0x19, 0},
                                      {0, 0x15, 0x80},
                                      {0, 0x0A, 0x80},
                                      {0, 0x0A, 0}}));
  EXPECT_EQ(Ventra()[0], 1);  // still automatic control, which drives this fan by DC
  EXPECT_EQ(Ventra()[1], 1);

  board::ClearFanRegisterWrites();
  ClickText(u"Full Speed");
  EXPECT_EQ(RegisterWrites(),
            (Writes{{0, 0x60, 0x80}, {0, 0x63, 0xFF}, {2, 0x11, 0}, {2, 0x15, 0}, {2, 0x19, 0}}));
  EXPECT_EQ(Ventra()[0], 0);
  EXPECT_EQ(board::FanDuty(0, 20), 255);
  Screenshot("fan_page_full_speed");
}

TEST_F(FanPage, AManualCurveIsDraggedUndoneAndApplied) {
  Open();
  ClickText(u"CHA1 FAN");
  ClickText(u"Manual");
  board::ClearFanRegisterWrites();
  Screenshot("fan_page_manual");

  // The middle point stands at 50 degrees and 70%; drag it up to 86%.
  Drag(PointAt(248, 74), PointAt(248, 34));
  Screenshot("fan_page_dragged");
  EXPECT_TRUE(RegisterWrites().empty());
  ClickText(u"Undo");
  Screenshot("fan_page_undone");
  Drag(PointAt(248, 74), PointAt(248, 34));
  ClickText(u"Apply");

  // 30/77, 50/219 and 70/255: steeper first, so one slope from point 1 to point 3.
  EXPECT_EQ(RegisterWrites(), (Writes{{2, 0x21, 0},
                                      {0, 0x69, 30},
                                      {0, 0x6A, 70},
                                      {0, 0x6B, 77},
                                      {0, 0x6C, 35},
                                      {2, 0x20, 50},
                                      {2, 0x23, 0},
                                      {2, 0x21, 0x80},
                                      {2, 0x25, 0},
                                      {2, 0x29, 0}} +
                               Latch(1) + Writes{{0, 0x68, 0x80}}));
  const Bytes chassis = Ventra().subspan(18, 18);
  EXPECT_EQ(chassis[0], 1);
  EXPECT_EQ(chassis[1], 3);
  EXPECT_EQ(chassis[7], 50);
  EXPECT_EQ(chassis[9], 86);
  EXPECT_EQ(chassis[11], 30);
  EXPECT_EQ(chassis[13], 30);
  Screenshot("fan_page_applied");
}

TEST_F(FanPage, AChassisFanSwitchesToPwmAndMayStop) {
  Open();
  ClickText(u"CHA2 FAN");
  ClickText(u"PWM");
  // The header is switched, the PWM record taken and applied.
  const auto& writes = firmware.hardware.memory_writes;
  EXPECT_TRUE(Contains(writes, fake::Hardware::Write{0xFEC30000, 1 << 4}));
  EXPECT_EQ(Ventra()[36], 2);

  const auto fan_off_switch = [] {
    const frontend::ElementNode* node =
        frontend::FanWindow().FindNodeByKey(frontend::style::fan::kFanOffSwitch);
    return node ? node->control_as<toolkit::CImageButton>() : nullptr;
  };
  const auto shows = [&](ImageId id) {
    return fan_off_switch()->base_view().GetImage() ==
           toolkit::LoadImageById(kGuiImageSetGuid, std::to_underlying(id));
  };
  ASSERT_NE(fan_off_switch(), nullptr);
  // Only a Manual curve may stop the fan: before it the switch is there but dimmed.
  EXPECT_LT(fan_off_switch()->view().GetOpacity(), gfx::kOpaque);
  Screenshot("fan_page_fan_off_dimmed");
  ClickText(u"Manual");
  ASSERT_TRUE(Shows(u"Fan off"));
  EXPECT_EQ(fan_off_switch()->view().GetOpacity(), gfx::kOpaque);
  EXPECT_FALSE(fan_off_switch()->IsSelected());
  constexpr gfx::IntPoint kBox{731, 601};  // before the label
  Click(kBox);
  EXPECT_TRUE(fan_off_switch()->IsSelected());
  EXPECT_TRUE(shows(ImageId::CheckOnActive));  // ticked, under the pointer
  MoveTo({600, 400});
  EXPECT_TRUE(shows(ImageId::CheckOn));  // focused: the ring lies over the ticked box
  EXPECT_EQ(fan_off_switch()->overlay_view().GetImage(),
            toolkit::LoadImageById(kGuiImageSetGuid, std::to_underlying(ImageId::CheckFocusRing)));
  Screenshot("fan_page_fan_off");
  // A second click takes it back, and a third sets it again.
  Click(kBox);
  EXPECT_FALSE(fan_off_switch()->IsSelected());
  Click(kBox);
  EXPECT_TRUE(fan_off_switch()->IsSelected());
  board::ClearFanRegisterWrites();
  ClickText(u"Apply");
  EXPECT_EQ(Ventra()[36 + 15], 1);
  // Stopped below the first point's temperature.
  EXPECT_EQ(RegisterWrites().back(), (FanRegisterWrite{0, 0x70, uint8_t(Ventra()[36 + 12])}));
  EXPECT_EQ(board::FanDuty(2, Ventra()[36 + 12] - 1), 0);
}

// The entry of the fan whose curve is shown stays marked while the focus is elsewhere; moving the
// focus along the list does not move the mark, choosing a fan does, by key or by pointer.
TEST_F(FanPage, TheChosenFanIsMarkedInTheList) {
  Open();
  MoveTo({600, 700});  // a hovered entry would be in the accent colour too
  EXPECT_TRUE(IsMarked(u"CPU FAN"));
  EXPECT_FALSE(IsMarked(u"CHA1 FAN"));
  EXPECT_FALSE(IsMarked(u"CHA2 FAN"));
  Screenshot("fan_page_cpu_fan_marked");

  Press(Key::Up);  // from the profiles into the list
  Press(Key::Down);
  ASSERT_TRUE(Contains(ReadFocusedRow(), StringView{u"CHA1 FAN"}, &ScreenText::text));
  EXPECT_TRUE(IsMarked(u"CPU FAN"));
  EXPECT_FALSE(IsMarked(u"CHA1 FAN"));  // focused, not chosen
  Screenshot("fan_page_list_focused");

  Press(kEnter);
  ASSERT_FALSE(Contains(ReadFocusedRow(), StringView{u"CHA1 FAN"}, &ScreenText::text));
  EXPECT_TRUE(Shows(u"PWM"));  // the chassis fan's curve is shown
  EXPECT_FALSE(IsMarked(u"CPU FAN"));
  EXPECT_TRUE(IsMarked(u"CHA1 FAN"));

  ClickText(u"CHA2 FAN");
  MoveTo({600, 700});
  EXPECT_FALSE(IsMarked(u"CPU FAN"));
  EXPECT_FALSE(IsMarked(u"CHA1 FAN"));
  EXPECT_TRUE(IsMarked(u"CHA2 FAN"));
}

// The numbers along the axes stand where the curve of those values is drawn, on the design's
// screen and on a larger one.
class FanPageScale : public FanPage,
                     public testing::WithParamInterface<fake::Display::Resolution> {};

TEST_P(FanPageScale, TheNumbersAlongTheAxesMatchTheCurve) {
  firmware.display.SetModes({GetParam()});
  Open();
  ASSERT_EQ(firmware.display.Width(), GetParam().width);
  MoveTo({0, 0});
  const AxisNumbers numbers = ReadAxisNumbers();
  ASSERT_EQ(Keys(numbers.temperatures),
            (std::vector<uint32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  ASSERT_EQ(Keys(numbers.duties), (std::vector<uint32_t>{0, 20, 40, 60, 80, 100}));

  // Evenly spaced: temperatures rising to the right on one row, duties rising upwards.
  const auto& t = numbers.temperatures;
  const auto& d = numbers.duties;
  const auto between = [](int first, int last, uint32_t value) {
    return first + static_cast<float>(last - first) * static_cast<float>(value) / 100;
  };
  for (const auto& [value, middle] : t) {
    EXPECT_NEAR(middle.x, between(t.at(0).x, t.at(100).x, value), 1.5) << value << " degrees";
    EXPECT_EQ(middle.y, t.at(0).y) << value << " degrees";
  }
  for (const auto& [value, middle] : d) {
    EXPECT_NEAR(middle.y, between(d.at(0).y, d.at(100).y, value), 1.5) << value << "%";
  }
  EXPECT_LT(d.at(100).y, d.at(0).y);
  EXPECT_GT(t.at(100).x, t.at(0).x);
  // Outside the curve's area: below it and to its left.
  const toolkit::CView& area =
      *frontend::FanWindow().FindNodeByKey(frontend::style::fan::kCurveArea)->view();
  EXPECT_GT(t.at(0).y, area.GetScreenY() + area.GetHeight());
  EXPECT_LT(d.at(100).x, area.GetScreenX());

  // The processor fan's Standard curve: from the corner of no duty at no heat, 60% at 50 degrees,
  // full duty from 70 degrees to the end.
  const struct {
    uint32_t temperature, duty;
  } corners[] = {{0, 0}, {50, 60}, {70, 100}, {100, 100}};
  for (const auto& corner : corners) {
    EXPECT_TRUE(AccentNear({t.at(corner.temperature).x, d.at(corner.duty).y}, 2))
        << corner.temperature << " degrees, " << corner.duty << "%";
  }
  // Not through a point that it passes by: 40% at 50 degrees.
  EXPECT_FALSE(AccentNear({t.at(50).x, d.at(40).y}, 2));
  Screenshot("fan_page_scale_" + std::to_string(GetParam().width));
}

// A point dragged to a duty on the scale takes that duty, at the temperature under it.
TEST_P(FanPageScale, AManualPointTakesTheDutyOnTheScale) {
  firmware.display.SetModes({GetParam()});
  Open();
  ClickText(u"CHA1 FAN");
  ClickText(u"Manual");
  const AxisNumbers numbers = ReadAxisNumbers();
  const auto& t = numbers.temperatures;
  const auto& d = numbers.duties;
  // The middle point stands at 50 degrees and 70%.
  const int y70 = d.at(0).y + (d.at(100).y - d.at(0).y) * 70 / 100;
  Drag({t.at(50).x, y70}, {t.at(50).x, d.at(80).y});
  ClickText(u"Apply");
  const Bytes chassis = Ventra().subspan(18, 18);
  EXPECT_EQ(chassis[7], 50);
  EXPECT_EQ(chassis[9], 80);
  Screenshot("fan_page_scale_dragged_" + std::to_string(GetParam().width));
}

INSTANTIATE_TEST_SUITE_P(Screens, FanPageScale, kLayoutScreens, ScreenName);

TEST_F(FanPage, EscGoesBackAndOtherWindowsIgnoreF6) {
  Open();
  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"Main"));
  EXPECT_FALSE(Shows(u"Optimize All"));
  // The fan button of the frame opens it too.
  ClickText(u"Ventra Control(F6)");
  EXPECT_TRUE(Shows(u"Optimize All"));
  Press(Key::F6);  // from the page itself: nothing
  EXPECT_TRUE(Shows(u"Optimize All"));
}

// Each Optimize All is a new request to the platform, but only the last one stays installed; the
// fan model is published anew each time.
TEST_F(FanPage, OptimizeAllAsksThePlatformOnceAtATime) {
  Open();
  const size_t models = LocateHandles(kFanModelProtocolGuid).size();
  ClickText(u"Optimize All");
  const std::vector<efi::Handle> first = LocateHandles(kFanTuningRequestGuid);
  ASSERT_EQ(first.size(), 1u);
  ClickText(u"Optimize All");
  EXPECT_EQ(LocateHandles(kFanTuningRequestGuid).size(), 1u);
  EXPECT_EQ(LocateHandles(kFanModelProtocolGuid).size(), models + 2);
  EXPECT_TRUE(Shows(u"Optimize All"));
}

}  // namespace

namespace {

// Each fan keeps the curve that the user drew and did not apply, and with it its Undo and Apply.
TEST_F(FanPage, EachFanKeepsItsUnappliedCurveWithItsUndoAndApply) {
  namespace fan = frontend::style::fan;
  const auto enabled = [](frontend::StyleKey key) {
    return frontend::FanWindow().FindNodeByKey(key)->state() != frontend::ControlState::Disabled;
  };
  Open();
  ClickText(u"CHA1 FAN");
  ClickText(u"Manual");
  Drag(PointAt(248, 74), PointAt(248, 25));  // the middle point from 70% to 90%
  EXPECT_TRUE(enabled(fan::kUndo));
  ClickText(u"CHA2 FAN");
  EXPECT_FALSE(enabled(fan::kApply));  // nothing of its own to apply
  ClickText(u"Manual");
  EXPECT_FALSE(enabled(fan::kApply));
  ClickText(u"CHA1 FAN");
  Screenshot("fan_page_unapplied_kept");
  EXPECT_TRUE(enabled(fan::kUndo));
  EXPECT_TRUE(enabled(fan::kApply));

  board::ClearFanRegisterWrites();
  ClickText(u"Apply");
  EXPECT_FALSE(RegisterWrites().empty());
  EXPECT_EQ(Ventra()[18 + 9], 90);  // chassis fan 1's middle duty by DC
  EXPECT_FALSE(enabled(fan::kApply));
  EXPECT_FALSE(enabled(fan::kUndo));
}

// Duties past 100% in "Ventra", as an imported profile may carry them, are read as 100%: the points
// stay on the graph, and Manual applies the curve as it is shown.
TEST_F(FanPage, DutiesPastFullAreReadAsFull) {
  BootToSetup();
  MutableBytes chassis = engine::FindCachedVariable(u"Ventra", kSetupVariableGuid)->subspan(18, 18);
  chassis[1] = 3;    // Manual
  chassis[6] = 250;  // upper duty
  chassis[9] = 200;  // middle duty by DC
  chassis[13] = 0;   // lower duty by DC, below what the fan can run at
  Press(Key::F6);
  ClickText(u"CHA1 FAN");
  Screenshot("fan_page_past_full");
  // The middle and upper points at the top of the graph, the lower at the fan's least duty, 20%:
  // the curve runs along the top between the two, and halfway up on the way to them.
  const auto red_near = [&](gfx::IntPoint point) {
    return PixelNear(point, 2, [](uint32_t pixel) {
      return (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
    });
  };
  EXPECT_TRUE(red_near(PointAt(297, 0)));
  EXPECT_TRUE(red_near(PointAt(198, 98)));
  for (const auto& node :
       frontend::FanWindow().FindNodeByKey(frontend::style::fan::kCurveArea)->children()) {
    if (!node->view()->IsVisible()) continue;
    EXPECT_GE(node->view()->GetY(), 0);
    EXPECT_LE(node->view()->GetY(), 246);
  }

  board::ClearFanRegisterWrites();
  ClickText(u"Manual");
  // From 51 at 30 degrees, the least the fan runs at, up to full duty.
  EXPECT_TRUE(Contains(RegisterWrites(), FanRegisterWrite{0, 0x6B, 51}));
  EXPECT_EQ(board::FanDuty(1, 30), 51);
  EXPECT_GT(board::FanDuty(1, 50), 51);
  EXPECT_EQ(board::FanDuty(1, 70), 255);
  EXPECT_EQ(chassis[9], 100);
  EXPECT_EQ(chassis[6], 100);
}

// A register that cannot be read is not written over, the controller is not latched to a curve it
// took in part, and the user is told.
TEST_F(FanPage, ARegisterThatCannotBeReadIsNotWrittenOver) {
  Open();
  {
    const FailingFanRegisterReads failing;
    ClickText(u"Silent");
  }
  const Writes writes = RegisterWrites();
  ASSERT_FALSE(writes.empty());
  for (const FanRegisterWrite& write : writes) {
    EXPECT_FALSE(write.bank == 0 && (write.reg == 0x15 || write.reg == 0x0A)) << int{write.reg};
  }
  EXPECT_TRUE(Shows(u"The fan controller did not take the new settings."));
  Screenshot("fan_page_not_programmed");
  Press(kEnter);
  EXPECT_FALSE(Shows(u"The fan controller did not take the new settings."));
  EXPECT_TRUE(Shows(u"Optimize All"));
  EXPECT_EQ(Ventra()[1], 1);  // the choice is kept, to be saved with the other settings
}

// Only what the user changed is listed before the save, each line under its fan's name.
TEST_F(FanPage, ApplyingACurveChangesOnlyWhatTheUserChanged) {
  Open();
  ClickText(u"CHA1 FAN");
  ClickText(u"Manual");
  Drag(PointAt(248, 74), PointAt(248, 34));
  ClickText(u"Apply");
  Press(Key::Escape);
  Press(Key::F10);
  EXPECT_TRUE(Shows(u"Chassis Fan 1: Fan Profile [Standard]->[Manual]"));
  EXPECT_TRUE(Shows(u"Chassis Fan 1: Middle Duty Cycle (%) [70]->[86]"));
  // Its control stays automatic, which drives it by DC as the page showed.
  EXPECT_FALSE(Shows(u"Fan Control"));
  Screenshot("fan_page_changes");
}

}  // namespace
