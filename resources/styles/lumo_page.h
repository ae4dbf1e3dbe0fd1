// Lumo mode: a header, three panels on the left, tuning and boot priority on the right, and a bar
// of buttons along the bottom.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::lumo {

// Every second the page reads one more of its live values.
inline constexpr auto kRoot = kFullScreen + Navigation(PageNavigation::Linear);
inline constexpr auto kHeader = Box(0, 0, 1024, 80) + Navigation(PageNavigation::RowExitBoth);
inline constexpr auto kClockBox = Box(18, 38, 170, 36) + Navigation(PageNavigation::PassThrough);
inline constexpr auto kHeaderClock = Size(170, 36) + kClock;
inline constexpr auto kHeaderDivider = Box(197, 44, 1, 24) + Fill(color::kOutline);
inline constexpr auto kLanguageRow = Box(208, 46, 300, 20) + With(Attr::NoWrap, true);
inline constexpr auto kLanguageButton =
    IconButton(ImageId::LanguageIcon, ImageId::LanguageIconActive) + With(Attr::ReportHover, true);

// ---- Panels

constexpr auto Panel(int x, int y, int width, int height) {
  return Box(x, y, width, height) + Fill(color::kPanel) + Navigation(PageNavigation::PassThrough);
}
constexpr auto PanelTitle(int width) { return Box(14, 8, width, 22) + kSubheading + kBold; }
constexpr auto PanelRule(int width) { return Box(14, 32, width, 1) + Fill(color::kHairline); }

inline constexpr auto kLine = Size(250, 18) + kBody + Ink(color::kSoftText);
constexpr auto Line(int x, int y, int width) { return kLine + Box(x, y, width, 18); }
inline constexpr auto kCaptionAt = kCaption + With(Attr::FixedHeight, 16);
constexpr auto Caption(int x, int y, int width) { return At(x, y) + Wrapped(width) + kCaptionAt; }
constexpr auto Reading(int x, int y, int width) {
  return Box(x, y, width, 20) + kSubheading + kBold;
}

// Information, with the two gauges, the temperature history and two readings.
inline constexpr auto kInfoPanel = Panel(8, 86, 716, 150);
inline constexpr auto kInfoTitle = PanelTitle(240);
inline constexpr auto kInfoRule = PanelRule(688);
// The board, the BIOS version and the memory's type make long lines: they take a smaller size. A
// long processor name is broken in two, so its line has room for both.
constexpr auto InfoLine(int y, int height) {
  return Line(14, y, 230) +
         With({{Attr::Height, height}, {Attr::TextSize, 13}, {Attr::NoWrap, true}});
}
inline constexpr std::array kInfoLines{InfoLine(44, 18), InfoLine(63, 34), InfoLine(98, 18),
                                       InfoLine(118, 18)};
inline constexpr auto kPerformanceGauge = Box(246, 44, 96, 96);
inline constexpr auto kEfficiencyGauge = Box(342, 44, 96, 96);
inline constexpr auto kTemperatureName = Caption(450, 42, 128);
// One sample for each column of the graph, the newest on the right, against 100 degrees.
inline constexpr int kHistoryWidth = 128;
inline constexpr auto kHistory = Box(450, 60, kHistoryWidth, 56) + Fill(color::kField);
inline constexpr size_t kHistorySamples = kHistoryWidth;
inline constexpr uint16_t kHistoryFullScale = 100;
inline constexpr auto kTemperature = Reading(450, 130, 128);
// Each name may take two lines, and its reading stands clear below them. The board's reading
// stands level with the processor's, as far from the panel's edge.
inline constexpr auto kVoltageName = Caption(590, 38, 120);
inline constexpr auto kVoltage = Reading(590, 74, 120);
inline constexpr auto kBoardTemperatureName = Caption(590, 94, 120);
inline constexpr auto kBoardTemperature = Reading(590, 130, 120);

// Memory and storage.
inline constexpr auto kMemoryPanel = Panel(8, 242, 716, 200);
inline constexpr auto kDramTitle = PanelTitle(330);
inline constexpr auto kSataTitle = PanelTitle(330) + At(372, 8);
inline constexpr auto kMemoryRule = PanelRule(688);
inline constexpr auto kColumnDivider = Box(358, 44, 1, 144) + Fill(color::kHairline);
constexpr auto SlotLine(int row) { return Line(14, 44 + 24 * row, 330); }
inline constexpr std::array kSlotLines{SlotLine(0), SlotLine(1), SlotLine(2), SlotLine(3)};
inline constexpr auto kProfileName =
    Box(14, 154, 70, 28) + kBody + kBold + With(Attr::VAlign, Alignment::Center);
inline constexpr auto kProfileChoice = Box(88, 154, 140, 28) + kComboBox;
inline constexpr auto kProfileText =
    Box(236, 154, 120, 28) + kBody + Ink(color::kSoftText) + With(Attr::VAlign, Alignment::Center);
// One column of seven, as wide as the panel's half: a disk's model and size make a long line.
constexpr auto PortLine(int port) { return Line(372, 44 + 20 * port, 330); }
inline constexpr std::array kPortLines{PortLine(0), PortLine(1), PortLine(2), PortLine(3),
                                       PortLine(4), PortLine(5), PortLine(6)};

// Fans.
inline constexpr auto kFanPanel = Panel(8, 448, 716, 232);
inline constexpr auto kFanTitle = PanelTitle(330);
inline constexpr auto kFanRule = PanelRule(688);
inline constexpr auto kFanList = Box(14, 44, 330, 180) + With(Attr::ListSpacing, 8);
inline constexpr auto kFanRow = Size(330, 50) + Fill(color::kField);
inline constexpr auto kFanSpinner = Box(8, 7, 36, 36);
inline constexpr auto kFanName = Box(56, 8, 260, 16) + kCaption;
inline constexpr auto kFanSpeed = Box(56, 25, 260, 20) + kSubheading + kBold;
// The first fan's curve, beside the way to change it.
inline constexpr auto kMiniPlotName = Box(372, 42, 164, 16) + kCaption;
inline constexpr int kMiniPlotWidth = 164;
inline constexpr int kMiniPlotHeight = 150;
inline constexpr int kMiniPlotMargin = 8;
inline constexpr auto kMiniPlot = Box(372, 62, kMiniPlotWidth, kMiniPlotHeight);
// Its grid, a fifth of the duty and of the temperature scale apart, under the curve.
inline constexpr auto kMiniPlotGrid = kMiniPlot + Picture(ImageId::FanMiniGraph);
inline constexpr auto kVentraHint = Caption(550, 66, 152) + Ink(color::kSoftText);
inline constexpr auto kVentraButton = Box(550, 176, 152, 36) + kPushButton;

// ---- The right column

inline constexpr auto kTuningPanel = Panel(732, 86, 284, 248);
inline constexpr auto kTuningTitle = PanelTitle(256);
inline constexpr auto kTuningRule = PanelRule(256);
inline constexpr auto kTuningHint = Caption(14, 40, 256);
// The picture of the current mode, which slides in over the last one's as the mode changes.
inline constexpr auto kTuningPicture =
    Box(94, 88, 96, 96) + With({{Attr::Image, ImageId::TuningNormal}, {Attr::Focusable, false}});
inline constexpr std::array kTuningImages{ImageId::TuningPowerSaving, ImageId::TuningNormal,
                                          ImageId::TuningOptimal, ImageId::TuningCustomized};
// Over it, and sliding with it, a ring in the mode's colour. Its three segments stand for the scale
// below, from energy saving to performance, and light up as far as the mode goes; the board's own
// mode lights them all in dashes. A click on the picture lands on the ring.
inline constexpr auto kTuningRing = kTuningPicture + With(Attr::Image, ImageId::TuningRingNormal);
inline constexpr std::array kTuningRings{ImageId::TuningRingPowerSaving, ImageId::TuningRingNormal,
                                         ImageId::TuningRingOptimal, ImageId::TuningRingCustomized};
constexpr auto ScaleEnd(int x, int width, Alignment align) {
  return Box(x, 188, width, 16) + kCaption + With({{Attr::HAlign, align}, {Attr::NoWrap, true}});
}
inline constexpr auto kScaleLow = ScaleEnd(14, 96, Alignment::Start);
inline constexpr auto kScaleMiddle = ScaleEnd(110, 64, Alignment::Center);
inline constexpr auto kScaleHigh = ScaleEnd(174, 96, Alignment::End);
constexpr auto Arrow(int x, ImageId image, ImageId active) {
  return Box(x, 124, 28, 28) + With({{Attr::Image, image},
                                     {Attr::FocusedImage, active},
                                     {Attr::HoveredImage, active},
                                     {Attr::HoveredFocusedImage, active}});
}
inline constexpr auto kPreviousMode = Arrow(40, ImageId::ArrowLeft, ImageId::ArrowLeftActive);
inline constexpr auto kNextMode = Arrow(216, ImageId::ArrowRight, ImageId::ArrowRightActive);
// The name of the mode, in the mode's own colour.
constexpr auto ModeButton(uint32_t ink) {
  return Box(42, 210, 200, 28) + kPushButton + kBold +
         With({{Attr::TextColor, ink},
               {Attr::FocusedTextColor, ink},
               {Attr::HoveredTextColor, ink},
               {Attr::HoveredFocusedTextColor, ink}});
}
inline constexpr std::array kModeButtons{ModeButton(color::kGood), ModeButton(color::kText),
                                         ModeButton(color::kAlert), ModeButton(color::kAccent)};

inline constexpr int kBootPanelY = 340;
inline constexpr int kBootPanelHeight = 292;
inline constexpr int kBootListHeight = 228;
inline constexpr int kBootPanelTallY = 86;
inline constexpr int kBootPanelTallHeight = 546;
inline constexpr auto kBootPanel = Panel(732, kBootPanelY, 284, kBootPanelHeight);
inline constexpr auto kBootTitle = PanelTitle(166);
inline constexpr auto kBootRule = PanelRule(256);
// A size below the captions' leaves the longest names room on both sides.
inline constexpr auto kSwitchAll =
    Box(182, 6, 88, 24) + kPushButton + kCaption + With(Attr::TextSize, 11) + kLiveText;
inline constexpr auto kBootHint = Caption(14, 38, 256);
inline constexpr auto kBootList =
    Box(10, 60, 264, kBootListHeight) +
    With({{Attr::Orientation, toolkit::Orientation::Vertical}, {Attr::ListSpacing, 4}});
constexpr auto BootRow(ImageId icon) { return DeviceRow(258, 40, 44, icon); }
inline constexpr auto kDiskRow = BootRow(ImageId::DiskIcon);
inline constexpr auto kOpticalRow = BootRow(ImageId::OpticalIcon);
inline constexpr auto kUsbRow = BootRow(ImageId::UsbIcon);
inline constexpr auto kFloppyRow = BootRow(ImageId::FloppyIcon);

inline constexpr auto kBootMenuButton = Box(732, 640, 284, 40) + kPushButton;

// ---- The bar along the bottom

inline constexpr auto kFooter = Box(0, 688, 1024, 80) + Fill(color::kPanel);
inline constexpr auto kFooterRule = Box(0, 687, 1024, 1) + Fill(color::kHairline);
inline constexpr auto kButtonBar = Box(0, 698, 1024, 36) + Navigation(PageNavigation::RowExitBoth);
constexpr auto BarButton(int x) { return Box(x, 0, 196, 36) + kPushButton; }
inline constexpr auto kDefaultButton = BarButton(100);
inline constexpr auto kSaveExitButton = BarButton(310);
inline constexpr auto kAdvancedButton = BarButton(520);
inline constexpr auto kFaqButton = BarButton(730) + With(Attr::ReportHover, true);
inline constexpr auto kVersionLine = Box(0, 742, 1024, 20) + kCaption + Centered();

}  // namespace frontend::style::lumo
