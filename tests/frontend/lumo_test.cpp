// Lumo mode on the whole machine: switching to it, its panels and its boot priority list.

#include <algorithm>
#include <cstring>

#include "board/boot/load_options.h"
#include "board/sensors/memory_profiles.h"
#include "board/sensors/sensors.h"
#include "engine/boot/boot_option_record.h"
#include "engine/services/engine_service.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/state.h"
#include "platform/byte_reader.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "resources/string_id.h"
#include "resources/styles/lumo_page.h"
#include "tests/machine/machine.h"
#include "toolkit/controls/pictures/image_transition.h"
#include "toolkit/core/assets/image_cache.h"
#include "toolkit/core/input/pointer_dispatcher.h"
#include "toolkit/core/view/frame_buffer.h"

namespace {

using BootOrder = std::vector<uint16_t>;

class LumoMode : public Machine {
 protected:
  // Options on disks that are not there.
  static void AddOptions(int count) {
    for (int i = 0; i < count; ++i) {
      const auto port = static_cast<uint16_t>(10 + i);
      ASSERT_TRUE(board::kBootOptions.Add(Format(u"System %d", i),
                                          fake::Drive::SataPath(port).AppendFile(u"\\a.efi")));
    }
  }

  static constexpr uint8_t kActive = 0x01;
  static constexpr uint8_t kHidden = 0x08;

  static void SetAttributes(uint16_t number, uint8_t attributes) {
    const String name = Format(u"Boot%04X", number);
    ByteVector option = *GetVariable(name, efi::kGlobalVariableGuid);
    option[0] = attributes;
    ASSERT_EQ(SetVariable(name, efi::kGlobalVariableGuid, kVariableStored, option),
              Status::Success);
  }

  static BootOrder Stored() {
    return ReadArray<uint16_t>(*GetVariable(u"BootOrder", efi::kGlobalVariableGuid));
  }
  // The option's name as its row shows it.
  static String OptionName(uint16_t number) {
    return String{Trim(engine::FindBootOption(number)->name)};
  }
  static BootOrder Cached() {
    return ReadArray<uint16_t>(engine::CopyCachedVariable(engine::variable::kBootOrder));
  }

  void OpenLumo() {
    BootToSetup();
    Press(Key::F7);
    ASSERT_TRUE(frontend::LumoWindow().IsShown());
  }
  // After PowerOn, and whatever the test changed then.
  void EnterLumoAfterPowerOn() {
    EnterSetup();
    Press(Key::F7);
    ASSERT_TRUE(frontend::LumoWindow().IsShown());
  }
  template <class Protocol>
  static void RemoveService() {
    auto* service = LocateProtocol<Protocol>();
    ASSERT_EQ(UninstallProtocol(LocateHandles<Protocol>().front(), service), Status::Success);
  }

  static toolkit::CImageTransition* Transition(frontend::StyleKey key) {
    const frontend::ElementNode* node = frontend::LumoWindow().FindNodeByKey(key);
    return node ? node->control_as<toolkit::CImageTransition>() : nullptr;
  }
  static const gfx::Bitmap* GuiImage(ImageId id) {
    return toolkit::LoadImageById(kGuiImageSetGuid, std::to_underlying(id));
  }

  // Drops the first row on the third.
  void DragFirstRowDown(StringView first, StringView third) {
    const gfx::IntPoint from = Locate(first);
    const gfx::IntPoint to = Locate(third);
    Drag(from, {from.x, to.y + 8});
    Settle();
  }
};

TEST_F(LumoMode, F7SwitchesBetweenTheModes) {
  OpenLumo();
  for (StringView panel : {u"Information", u"CPU Temperature", u"DRAM Status", u"SATA Information",
                           u"FAN Profile", u"Lumo System Tuning", u"Energy Saving", u"Quiet",
                           u"Performance", u"Boot Priority", u"Boot Menu(F8)"})
    EXPECT_TRUE(Shows(panel));
  // The slots and ports as the board's services tell them: an empty slot, an unknown disk.
  EXPECT_TRUE(Shows(u"DIMM_A1: VELK DDR4-3200 8192MB 3200MHz"));
  EXPECT_TRUE(Shows(u"DIMM_A2: N/A"));
  EXPECT_TRUE(Shows(u"M.2: N/A"));
  Screenshot("lumo_page");

  Press(Key::F7);
  EXPECT_FALSE(frontend::LumoWindow().IsShown());
  EXPECT_FALSE(Shows(u"Lumo System Tuning"));

  ClickText(u"LumoMode(F7)");
  EXPECT_TRUE(frontend::LumoWindow().IsShown());
  ClickText(u"Advanced Mode(F7)");
  EXPECT_FALSE(frontend::LumoWindow().IsShown());
}

TEST_F(LumoMode, FollowsTheLanguage) {
  BootToSetup();
  ClickText(u"Exit");
  ClickText(u"English");
  ClickText(u"Deutsch");
  Press(Key::F7);
  EXPECT_TRUE(Shows(u"Lumo-Systemabstimmung"));
  Screenshot("lumo_page_de");
  ClickText(u"Deutsch");
  ClickText(u"日本語");
  EXPECT_TRUE(Shows(u"ブート優先順位"));
  Screenshot("lumo_page_ja");
}

TEST_F(LumoMode, TheTuningArrowsCycleThroughTheFirstThreeModes) {
  OpenLumo();
  EXPECT_TRUE(Shows(u"Normal"));
  const gfx::IntPoint name = Locate(u"Normal");
  const gfx::IntPoint next{name.x + 100, name.y - 90};
  const gfx::IntPoint previous{name.x - 90, name.y - 90};
  Click(next);
  EXPECT_TRUE(Shows(u"VELK Optimal"));
  Screenshot("lumo_tuning_optimal");
  Click(next);
  EXPECT_TRUE(Shows(u"Power Saving"));
  Click(previous);
  EXPECT_TRUE(Shows(u"VELK Optimal"));

  // The choice reaches the settings when the page is left.
  Press(Key::F7);
  EXPECT_EQ(frontend::CachedSetup().system_tuning_mode, 2);
}

// The boot rows are made anew on each visit: the pointer handlers then forget what they hovered,
// and the next move enters the control under the pointer afresh.
TEST_F(LumoMode, RebuildingTheBootRowsResetsTheHover) {
  OpenLumo();
  MoveTo(Locate(u"Switch all"));
  ASSERT_NE(toolkit::GetPointerDispatcher().hovered(), nullptr);
  frontend::RefreshLumoMode();
  EXPECT_EQ(toolkit::GetPointerDispatcher().hovered(), nullptr);
  const gfx::IntPoint button = Locate(u"Switch all");
  MoveTo({button.x + 2, button.y});
  EXPECT_NE(toolkit::GetPointerDispatcher().hovered(), nullptr);
}

// The mode from the settings appears at rest; a mode the user steps to slides in from the right
// while the last one's picture fades, and rests where the picture stood. The ring over the picture
// goes along with it.
TEST_F(LumoMode, ANewTuningModeSlidesInOverTheLast) {
  namespace lumo = frontend::style::lumo;
  OpenLumo();
  const struct {
    const char* name;
    frontend::StyleKey key;
    ImageId normal, optimal;
  } pictures[] = {
      {"picture", lumo::kTuningPicture, ImageId::TuningNormal, ImageId::TuningOptimal},
      {"ring", lumo::kTuningRing, ImageId::TuningRingNormal, ImageId::TuningRingOptimal},
  };
  std::vector<int> homes;
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    toolkit::CImageTransition* shown = Transition(picture.key);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsRunning());
    EXPECT_EQ(shown->incoming_view().GetImage(), GuiImage(picture.normal));
    EXPECT_FALSE(shown->outgoing_view().GetDrawImage());
    homes.push_back(shown->incoming_view().GetX());
  }

  // A click on the picture steps on, as the next arrow does; the check comes before the end.
  const gfx::IntPoint name = Locate(u"Normal");
  ClickWithoutSettling({name.x, name.y - 88});
  for (size_t i = 0; i < std::size(pictures); ++i) {
    SCOPED_TRACE(pictures[i].name);
    toolkit::CImageTransition* shown = Transition(pictures[i].key);
    EXPECT_TRUE(shown->IsRunning());
    EXPECT_GT(shown->incoming_view().GetX(), homes[i]);
    EXPECT_EQ(shown->incoming_view().GetScreenX(),
              Transition(lumo::kTuningPicture)->incoming_view().GetScreenX());
    EXPECT_LT(shown->outgoing_view().GetOpacity(), 255);
    EXPECT_TRUE(shown->outgoing_view().GetDrawImage());
    EXPECT_EQ(shown->outgoing_view().GetImage(), GuiImage(pictures[i].normal));
    EXPECT_EQ(shown->incoming_view().GetImage(), GuiImage(pictures[i].optimal));
  }
  Screenshot("lumo_tuning_sliding");
  Settle();
  EXPECT_TRUE(Shows(u"VELK Optimal"));
  for (size_t i = 0; i < std::size(pictures); ++i) {
    SCOPED_TRACE(pictures[i].name);
    toolkit::CImageTransition* shown = Transition(pictures[i].key);
    EXPECT_FALSE(shown->IsRunning());
    EXPECT_EQ(shown->incoming_view().GetX(), homes[i]);
    EXPECT_FALSE(shown->outgoing_view().GetDrawImage());
  }

  // Back in Lumo mode the chosen mode's pictures stand still.
  Press(Key::F7);
  Press(Key::F7);
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    toolkit::CImageTransition* shown = Transition(picture.key);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsRunning());
    EXPECT_EQ(shown->incoming_view().GetImage(), GuiImage(picture.optimal));
  }
}

TEST_F(LumoMode, SwitchAllGivesTheBootListTheWholeColumn) {
  AddOptions(8);
  OpenLumo();
  EXPECT_FALSE(Shows(u"System 7"));
  ClickText(u"Switch all");
  EXPECT_FALSE(Shows(u"Lumo System Tuning"));
  EXPECT_TRUE(Shows(u"System 7"));
  Screenshot("lumo_switch_all");
  ClickText(u"Switch all");
  EXPECT_TRUE(Shows(u"Lumo System Tuning"));
  EXPECT_FALSE(Shows(u"System 7"));
}

// Among more than ten options, a hidden one and a disabled one have no row and keep their places.
TEST_F(LumoMode, ADraggedOrderReachesBootOrderAroundHiddenAndDisabledOptions) {
  AddOptions(12);
  const uint16_t hidden = Stored()[1];
  const uint16_t disabled = Stored()[4];
  SetAttributes(hidden, kActive | kHidden);
  SetAttributes(disabled, 0);
  OpenLumo();
  const BootOrder before = Stored();
  ASSERT_EQ(before.size(), 14u);
  EXPECT_FALSE(Shows(OptionName(hidden)));
  EXPECT_FALSE(Shows(OptionName(disabled)));
  Screenshot("lumo_boot_priority");

  // The first row is dropped on the third.
  std::vector<size_t> places;
  for (size_t place = 0; place < before.size(); ++place)
    if (before[place] != hidden && before[place] != disabled) places.push_back(place);
  const auto name = [&](size_t row) { return OptionName(before[places[row]]); };
  DragFirstRowDown(name(0), name(2));

  BootOrder expected = before;
  expected[places[0]] = before[places[1]];
  expected[places[1]] = before[places[2]];
  expected[places[2]] = before[places[0]];
  Press(Key::F10);
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_EQ(Stored(), expected);
}

TEST_F(LumoMode, TheDraggedOrderIsCopiedOnlyOnce) {
  OpenLumo();
  const BootOrder before = Cached();
  ASSERT_EQ(before.size(), 2u);
  DragFirstRowDown(OptionName(before[0]), OptionName(before[1]));
  Press(Key::F7);
  EXPECT_EQ(Cached(), (BootOrder{before[1], before[0]}));

  // As F2 would: the stored order comes back. A later F10 must leave it.
  engine::VariableCache()[engine::variable::kBootOrder] = ToVector(ElementBytes(before));
  frontend::SaveBootPriority();
  EXPECT_EQ(Cached(), before);
}

// The choices are the board's two profiles and "Disabled"; a choice is applied at once and its
// name shown beside the list. The board keeps it among the tuning settings, which a save stores.
TEST_F(LumoMode, TheMemoryProfileChoiceListsAndAppliesTheBoardsProfiles) {
  OpenLumo();
  const auto applied = [] {
    return (
        *engine::FindCachedVariable(kOcSettingsName, kOcSettingsGuid))[board::kMemoryProfileByte];
  };
  const gfx::IntPoint label = Locate(u"V.T.R.P.");
  const gfx::IntPoint choice{label.x + 110, label.y};
  EXPECT_EQ(ValueOf(u"V.T.R.P."), u"Disabled");
  Click(choice);
  EXPECT_TRUE(Shows(u"Profile#1"));
  EXPECT_TRUE(Shows(u"Profile#2"));
  Screenshot("lumo_memory_profiles");
  ClickText(u"Profile#2");
  EXPECT_TRUE(Shows(u"DDR4-3200 CL14"));
  EXPECT_EQ(applied(), 2);

  // Back in Lumo mode later, the list and the name still show it; "Disabled" takes it away.
  Press(Key::F7);
  Press(Key::F7);
  EXPECT_TRUE(Shows(u"Profile#2"));
  EXPECT_TRUE(Shows(u"DDR4-3200 CL14"));
  Click(choice);
  ClickText(u"Disabled");
  EXPECT_FALSE(Shows(u" CL1"));
  EXPECT_EQ(applied(), 0);
  Click(choice);
  Press(Key::Up);
  Press(Key::Up);
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Profile#1"));
  EXPECT_TRUE(Shows(u"DDR4-3600 CL16"));
  EXPECT_EQ(GetVariable(kOcSettingsName, kOcSettingsGuid)->at(board::kMemoryProfileByte), 0);

  Press(Key::F10);
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_EQ(GetVariable(kOcSettingsName, kOcSettingsGuid)->at(board::kMemoryProfileByte), 1);
}

// A board without the service offers only "Disabled" and names no profile.
TEST_F(LumoMode, WithoutAMemoryProfileServiceOnlyDisabledIsOffered) {
  PowerOn();
  RemoveService<MemoryProfileProtocol>();
  EnterLumoAfterPowerOn();
  EXPECT_EQ(ValueOf(u"V.T.R.P."), u"Disabled");
  EXPECT_TRUE(Shows(u"N/A"));
  const gfx::IntPoint label = Locate(u"V.T.R.P.");
  Click({label.x + 110, label.y});
  EXPECT_FALSE(Shows(u"Profile#1"));
}

struct Box {
  int x, y, width, height;
};
// The temperature graph on the screen, and its newest columns.
constexpr Box kHistoryGraph{458, 146, 128, 56};
constexpr Box kNewestSamples{kHistoryGraph.x + 124, kHistoryGraph.y + 14, 4, 4};

// The screen pixels of a box, to tell whether what is drawn there changed.
std::vector<uint32_t> PixelsOf(const fake::Display& display, Box box) {
  std::vector<uint32_t> pixels;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x)
      pixels.push_back(display.Pixels()[static_cast<size_t>(y) * display.Width() + x] | 0xFF000000);
  return pixels;
}

// The graph under "CPU Temperature" is a line over a filled area, the newest sample on the right.
TEST_F(LumoMode, TheTemperatureHistoryRisesWithTheTemperature) {
  PowerOn();
  board::HoldProcessorTemperature(200);
  EnterLumoAfterPowerOn();
  // The right end of the graph, a quarter of the way down, is above a cool line, under a hot one.
  const std::vector<uint32_t> cool = PixelsOf(firmware.display, kNewestSamples);
  board::HoldProcessorTemperature(900);
  RunFor(Seconds(30));
  Settle();
  EXPECT_TRUE(Shows(u"90°C"));
  Screenshot("lumo_history_hot");
  EXPECT_NE(PixelsOf(firmware.display, kNewestSamples), cool);
}

// The plot beside the fans draws the first fan's curve, and follows a change on the fan page.
TEST_F(LumoMode, TheFanPlotFollowsTheFirstFansProfile) {
  OpenLumo();
  const gfx::IntPoint name = Locate(u"Ventra Control");
  const Box plot{name.x - 230, name.y - 150, 150, 140};
  const std::vector<uint32_t> standard = PixelsOf(firmware.display, plot);
  EXPECT_NE(std::ranges::count(standard, standard.front()), std::ssize(standard));  // a line

  Press(Key::F6);
  ClickText(u"Full Speed");
  Press(Key::Escape);
  ASSERT_TRUE(frontend::LumoWindow().IsShown());
  EXPECT_NE(PixelsOf(firmware.display, plot), standard);
  Screenshot("lumo_fan_plot_full_speed");
}

// Another driver's change of the settings behind the page is shown at its next tick.
TEST_F(LumoMode, SettingsChangedBehindThePageAreShownAtItsNextTick) {
  OpenLumo();
  const BootOrder order = Cached();
  ASSERT_GE(order.size(), 2);
  ASSERT_FALSE(Shows(u"VELK Optimal"));
  ASSERT_LT(Locate(OptionName(order[0])).y, Locate(OptionName(order[1])).y);

  MutableBytes setup = *engine::FindCachedVariable(SetupVariable::kName, kSetupVariableGuid);
  setup[offsetof(SetupVariable, system_tuning_mode)] = 2;
  MutableBytes cached_order = *engine::FindCachedVariable(u"BootOrder", efi::kGlobalVariableGuid);
  std::swap_ranges(cached_order.begin(), cached_order.begin() + 2, cached_order.begin() + 2);
  RunFor(Milliseconds(1500));
  Settle();
  EXPECT_TRUE(Shows(u"VELK Optimal"));
  EXPECT_GT(Locate(OptionName(order[0])).y, Locate(OptionName(order[1])).y);
}

// Each mode as the settings hold it: its picture, and over it a ring in the colour of its name.
TEST_F(LumoMode, EachTuningModeHasItsPictureAndARingInTheColourOfItsName) {
  namespace lumo = frontend::style::lumo;
  BootToSetup();
  MutableBytes setup = *engine::FindCachedVariable(SetupVariable::kName, kSetupVariableGuid);
  const struct {
    uint8_t mode;
    StringView name;
    ImageId picture, ring;
    uint32_t color;
  } modes[] = {
      {0, u"Power Saving", ImageId::TuningPowerSaving, ImageId::TuningRingPowerSaving, 0x6CE55A},
      {1, u"Normal", ImageId::TuningNormal, ImageId::TuningRingNormal, 0xFFFFFF},
      {2, u"VELK Optimal", ImageId::TuningOptimal, ImageId::TuningRingOptimal, 0xFF0037},
      {3, u"Customized", ImageId::TuningCustomized, ImageId::TuningRingCustomized, 0x1CECFE},
  };
  for (const auto& mode : modes) {
    SCOPED_TRACE(testing::Message() << "mode " << int{mode.mode});
    setup[offsetof(SetupVariable, system_tuning_mode)] = mode.mode;
    Press(Key::F7);
    ASSERT_TRUE(Shows(mode.name));
    ASSERT_NE(Transition(lumo::kTuningRing), nullptr);
    EXPECT_EQ(Transition(lumo::kTuningPicture)->incoming_view().GetImage(), GuiImage(mode.picture));
    EXPECT_EQ(Transition(lumo::kTuningRing)->incoming_view().GetImage(), GuiImage(mode.ring));

    // Around the picture's own circle, where only the ring draws in full colour.
    const gfx::IntRect box = Transition(lumo::kTuningRing)->view().GetBounds();
    const int middle_x = box.left + box.width() / 2, middle_y = box.top + box.height() / 2;
    int lit = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        const int distance = (x - middle_x) * (x - middle_x) + (y - middle_y) * (y - middle_y);
        if (distance >= 40 * 40 && distance < 47 * 47 && firmware.display.At(x, y) == mode.color)
          ++lit;
      }
    }
    EXPECT_GT(lit, 40);
    Screenshot("lumo_tuning_mode_" + std::to_string(mode.mode));
    Press(Key::F7);
  }
}

// The plot keeps to the grid under it on any screen: the first fan's Standard curve passes 60% at
// 50 degrees and reaches full duty at 70, on the grid's scale.
class LumoFanPlot : public LumoMode,
                    public testing::WithParamInterface<fake::Display::Resolution> {};

TEST_P(LumoFanPlot, TheCurveKeepsToTheGrid) {
  firmware.display.SetModes({GetParam()});
  OpenLumo();
  ASSERT_EQ(firmware.display.Width(), GetParam().width);
  MoveTo({0, 0});
  const toolkit::CView& plot =
      *frontend::LumoWindow().FindNodeByKey(frontend::style::lumo::kMiniPlot)->view();
  // The grid lies inside the plot's margins.
  const float margin_x = frontend::style::lumo::kMiniPlotMargin * toolkit::GuiScaleX();
  const float margin_y = frontend::style::lumo::kMiniPlotMargin * toolkit::GuiScaleY();
  const auto at = [&](int temperature, int percent) {
    const float width = static_cast<float>(plot.GetWidth()) - 2 * margin_x;
    const float height = static_cast<float>(plot.GetHeight()) - 2 * margin_y;
    return gfx::IntPoint{
        plot.GetScreenX() + gfx::Round(margin_x + width * static_cast<float>(temperature) / 100),
        plot.GetScreenY() +
            gfx::Round(margin_y + height * (1 - static_cast<float>(percent) / 100))};
  };
  const auto line_near = [&](gfx::IntPoint point) {
    return PixelNear(point, 2, [](uint32_t pixel) {
      return (pixel >> 16 & 0xFF) < 0x60 && (pixel >> 8 & 0xFF) > 0xA0 && (pixel & 0xFF) > 0xB0;
    });
  };
  EXPECT_TRUE(line_near(at(50, 60)));
  EXPECT_TRUE(line_near(at(70, 100)));
  EXPECT_FALSE(line_near(at(60, 100)));  // not yet at full duty
  Screenshot("lumo_fan_plot_" + std::to_string(GetParam().width));
}

INSTANTIATE_TEST_SUITE_P(Screens, LumoFanPlot, kLayoutScreens, ScreenName);

// From the board's own mode "next" starts the cycle again; where power saving cannot run, the
// arrows pass it by.
TEST_F(LumoMode, TheTuningArrowsFollowTheProcessor) {
  BootToSetup();
  MutableBytes setup = *engine::FindCachedVariable(SetupVariable::kName, kSetupVariableGuid);
  setup[offsetof(SetupVariable, system_tuning_mode)] = 3;
  Press(Key::F7);
  ASSERT_TRUE(Shows(u"Customized"));
  const gfx::IntPoint title = Locate(u"Lumo System Tuning");
  const gfx::IntPoint next{title.x + 88, title.y + 119};
  const gfx::IntPoint previous{title.x - 88, title.y + 119};

  // The signature of a family 17h, model 8 processor, in the leaf of the extended signature.
  constexpr uint32_t kFamily17hModel8 = 0x00800F80;
  const struct {
    const char* name;
    bool family17h_model8;
    gfx::IntPoint arrow;
    StringView shown;
  } steps[] = {
      {"next from the board's own mode", false, next, u"Power Saving"},
      {"previous from the first", false, previous, u"VELK Optimal"},
      {"next from the last, without power saving", true, next, u"Normal"},
      {"previous from Normal, without power saving", true, previous, u"VELK Optimal"},
      {"previous from the last", true, previous, u"Normal"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    firmware.hardware.cpuid[hardware::kCpuidExtendedSignature] = {
        step.family17h_model8 ? kFamily17hModel8 : 0, 0, 0, 0};
    Click(step.arrow);
    EXPECT_TRUE(Shows(step.shown));
  }
}

// Leaving Lumo mode stores the chosen mode with its tuning settings; it takes effect at a reset.
TEST_F(LumoMode, AChosenTuningModeReachesTheTuningStore) {
  OpenLumo();
  ClickText(u"Normal");  // the mode's own button steps on, like the next arrow
  ClickText(u"VELK Optimal");
  ASSERT_TRUE(Shows(u"Power Saving"));
  Press(Key::F7);
  // The bytes of the tuning store that the first three modes set.
  constexpr size_t kPowerSavingByte = 13;
  constexpr size_t kPerformanceBoostByte = 8;
  const Bytes oc = *engine::FindCachedVariable(kOcSettingsName, kOcSettingsGuid);
  EXPECT_EQ(oc[kPowerSavingByte], 1);
  EXPECT_EQ(oc[kPerformanceBoostByte], 0);
  EXPECT_EQ(frontend::CachedSetup().system_tuning_mode, 0);
  EXPECT_TRUE(engine::State().reset_requested);
}

// The list before a save shows what the mode picked here sets, which the save then writes.
TEST_F(LumoMode, WhatTheChosenTuningModeSetsIsListedBeforeTheSave) {
  OpenLumo();
  ClickText(u"Normal");
  ClickText(u"VELK Optimal");
  ASSERT_TRUE(Shows(u"Power Saving"));
  Press(Key::F10);
  const String line = u"Power Saving Mode [Disabled]->[Enabled]";
  EXPECT_TRUE(Shows(line));
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  const Result<ByteVector> log = GetVariable(u"BiosEventLog", kFrontEndVariableGuid);
  ASSERT_TRUE(log);
  const StringView text{reinterpret_cast<const char16_t*>(log->data()), log->size() / 2};
  EXPECT_TRUE(text.contains(line));
}

// Default(F5) takes back a dragged order as well, so that a save then stores the default one.
TEST_F(LumoMode, DefaultsDropTheDraggedOrder) {
  OpenLumo();
  const BootOrder before = Cached();
  ASSERT_EQ(before.size(), 2u);
  DragFirstRowDown(OptionName(before[0]), OptionName(before[1]));
  ClickText(u"Default(F5)");
  ClickText(u"Ok");
  EXPECT_TRUE(frontend::LumoWindow().IsShown());
  EXPECT_LT(Locate(OptionName(before[0])).y, Locate(OptionName(before[1])).y);
  Press(Key::F10);
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_EQ(Stored(), before);
}

// Without the sensor service the readings say "N/A", the fans stand still and the graph stays
// empty; the rest of the page is there as ever.
TEST_F(LumoMode, WithoutTheSensorServiceReadingsSayNA) {
  PowerOn();
  RemoveService<SensorReadingProtocol>();
  EnterLumoAfterPowerOn();
  const std::vector<uint32_t> empty = PixelsOf(firmware.display, kHistoryGraph);
  RunFor(Seconds(12));
  Settle();
  Screenshot("lumo_without_sensors");
  EXPECT_FALSE(Shows(u"RPM"));
  EXPECT_FALSE(Shows(u"°C"));
  EXPECT_TRUE(Shows(u"N/A"));
  EXPECT_TRUE(Shows(u"Speed: 3600 MHz"));
  EXPECT_EQ(std::ranges::count(empty, empty.front()), std::ssize(empty));
  EXPECT_EQ(PixelsOf(firmware.display, kHistoryGraph), empty);
}

}  // namespace

namespace {

// The disk's own answer to IDENTIFY, on the AHCI port it hangs on.
struct SataDiskInfo : efi::DiskInfoProtocol {
  static constexpr char kModel[] = "Sample SSD";
  explicit SataDiskInfo(uint32_t port) : efi::DiskInfoProtocol{kAhciInterface}, port(port) {
    Identify = [](efi::DiskInfoProtocol*, void* data, uint32_t* size) {
      std::array<uint16_t, 256> words{};
      for (size_t i = 0; i < 20; ++i) {
        const auto at = [](size_t c) { return c < std::size(kModel) - 1 ? kModel[c] : ' '; };
        words[27 + i] = static_cast<uint16_t>(at(2 * i) << 8 | at(2 * i + 1));
      }
      words[60] = 0x2000;  // 2 GB in 512-byte sectors
      words[61] = 0x003D;
      if (*size < sizeof words) return Status::BufferTooSmall;
      std::memcpy(data, words.data(), sizeof words);
      *size = sizeof words;
      return Status::Success;
    };
    WhichIde = [](efi::DiskInfoProtocol* self, uint32_t* channel, uint32_t* device) {
      *channel = static_cast<SataDiskInfo*>(self)->port;
      *device = 0xFFFF;
      return Status::Success;
    };
  }
  uint32_t port;
};

// The reference board's processor names no package; its disk is on the root bus's controller. The
// line fits its column on either screen, in any language.
class LumoSata : public LumoMode, public testing::WithParamInterface<fake::Display::Resolution> {};

TEST_P(LumoSata, SataInformationNamesTheBoardsDisk) {
  firmware.display.SetModes({GetParam()});
  firmware.hardware.cpuid[hardware::kCpuidExtendedSignature] = {0x00800F12, 0};
  SataDiskInfo info{0};
  efi::Handle handle = disk->Handle();
  ASSERT_EQ(InstallProtocol(handle, efi::DiskInfoProtocol::kGuid, &info), Status::Success);
  OpenLumo();
  EXPECT_TRUE(Shows(u"SATA6G_1: Sample SSD (2.0GB)"));
  EXPECT_TRUE(Shows(u"SATA6G_2: N/A"));
  const std::string size = std::to_string(GetParam().width);
  Screenshot("lumo_sata_information_" + size);
  for (const auto& [language, code] : {std::pair{u"Русский", "ru"}, std::pair{u"日本語", "ja"}}) {
    ClickText(engine::GetHiiString(StringId::LanguageName));
    ClickText(language);
    Screenshot("lumo_sata_information_" + size + "_" + code);
  }
  Press(Key::F7);
  EXPECT_EQ(UninstallProtocol(handle, efi::DiskInfoProtocol::kGuid, &info), Status::Success);
}

INSTANTIATE_TEST_SUITE_P(Screens, LumoSata, kLayoutScreens, ScreenName);

}  // namespace
