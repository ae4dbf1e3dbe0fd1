/*
 * Drives buttons, labels, a progress bar, a separator and item buttons with a simulated pointer,
 * keys and focus, then checks what they show and report. A test adds controls under content(),
 * acts on them and reads back bounds, screen pixels or the queued events. TakeEvents empties the
 * queue, so a later comparison sees only what happened since. Pointer position and focus carry
 * over between the steps of a test, so their order matters.
 */
#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/basic/item_button.h"
#include "toolkit/controls/basic/label.h"
#include "toolkit/controls/basic/progress_bar.h"
#include "toolkit/controls/basic/separator.h"
#include "toolkit/controls/containers/page_container.h"
#include "toolkit/core/view/pointer_icon.h"

namespace test {
namespace {

using namespace toolkit;
using enum ControlEvent;

constexpr gfx::Color kRed = 0xFFFF0000;
constexpr gfx::Color kGreen = 0xFF00FF00;
constexpr gfx::Color kBlue = 0xFF0000FF;
// Lies beyond the bounds of the controls placed here, so moving the pointer to it ends any
// hovering.
constexpr gfx::IntPoint kNowhere{900, 700};
// A line of 14 pixels with its spacing, as a text view sizes itself.
constexpr int kLineHeight = 22;

using ControlBaseTest = ControlsTest;

TEST_F(ControlBaseTest, FrameTakesTheColoursOfTheLookAndKeepsThemForAColourOfZero) {
  // FillColor is given twice on purpose: the later entry, red, is the one that must show.
  auto& button = Focusable(Add<CButton>(content(), {100, 100, 100, 40},
                                        {{Attr::FrameFill, true},
                                         {Attr::FillColor, kBlue},
                                         {Attr::FillColor, kRed},
                                         {Attr::HoveredFillColor, kGreen},
                                         {Attr::FocusedFillColor, kBlue}}));
  MovePointer(kNowhere);
  EXPECT_EQ(PixelAt(103, 103), kRed);
  // The button's corner is at (100, 100) and the fill starts three pixels in, so (102, 102) is
  // still background while (103, 103) is filled.
  EXPECT_EQ(PixelAt(102, 102), gfx::kBlack);
  MovePointer({150, 120});
  EXPECT_EQ(PixelAt(103, 103), kGreen);
  // The pointer is still over the button here, so this shows that the hovered colour wins over the
  // focused one. Blue appears only once the pointer has left.
  Focus(button);
  EXPECT_EQ(PixelAt(103, 103), kGreen);
  MovePointer(kNowhere);
  EXPECT_EQ(PixelAt(103, 103), kBlue);
}

TEST_F(ControlBaseTest, PointerBecomesAHandOnlyOverAControlThatReports) {
  auto& button = Add<CButton>(content(), {100, 100, 100, 40});
  auto& mute = Add<CButton>(content(), {300, 100, 100, 40});
  // Without an action id the button reports nothing, so the pointer keeps its normal shape over it
  // and a click queues no event.
  mute.SetActionId(nullptr);
  const auto shape = [] { return GetDesktop().pointer_icon().shape(); };

  MovePointer(CenterOf(button.view()));
  EXPECT_EQ(shape(), PointerShape::OverControl);
  Click(mute.view());
  EXPECT_EQ(shape(), PointerShape::Normal);
  EXPECT_EQ(TakeEvents(), Events{});

  MovePointer(CenterOf(button.view()));
  // The pointer doesn't move after this call: the change of state alone has to bring the normal
  // shape back.
  button.SetState(ControlState::Disabled);
  EXPECT_EQ(shape(), PointerShape::Normal);
}

TEST_F(ControlBaseTest, MarginsSurroundTheContentOfAControlThatFitsIt) {
  auto& label = Add<CLabel>(content(), {0, 0, 200, 0},
                            {{Attr::FitHeight, true}, {Attr::MarginX, 7}, {Attr::MarginY, 5}});
  WithText(label, u"Text");
  // The height of 0 passed in is replaced by the text's line plus both vertical margins, 22 + 2 *
  // 5 = 32. The width stays 200, which leaves 200 - 2 * 7 = 186 for the inner view.
  EXPECT_EQ(label.view().GetBounds(), gfx::IntRect::FromSize(200, kLineHeight + 10));
  EXPECT_EQ(label.inner_view().GetBounds(), gfx::IntRect::FromXywh(7, 5, 186, kLineHeight));
}

TEST_F(ControlBaseTest, PressMovesOrResizesAWidgetThatAsksForIt) {
  auto& label = Add<CLabel>(content(), {100, 100, 100, 40});
  label.SetDraggable(true);
  Drag({110, 110}, {140, 160});
  EXPECT_EQ(label.view().GetBounds(), gfx::IntRect::FromXywh(130, 150, 100, 40));

  // A snapshot is a copy of the drag as it stood, which outlives it.
  MovePointer({150, 170});
  PressLeft();
  MovePointer({160, 175});
  const DragSnapshot during = label.GetSnapshot();
  // Going back to the point of the press before releasing makes the whole drag add up to zero, so
  // the label must end where it started, at (130, 150).
  MovePointer({150, 170});
  ReleaseLeft();
  EXPECT_TRUE(during.dragging);
  EXPECT_EQ(during.view, &label.view());
  EXPECT_FALSE(label.GetSnapshot().dragging);
  EXPECT_EQ(label.view().GetBounds(), gfx::IntRect::FromXywh(130, 150, 100, 40));

  // Moving is switched off before resizing is switched on, so the same kind of drag now changes
  // only the size: 20 right and 10 down turn 100 x 40 into 120 x 50, with the corner in place.
  label.SetDraggable(false);
  label.SetResizable(true);
  Drag({140, 160}, {160, 170});
  EXPECT_EQ(label.view().GetBounds(), gfx::IntRect::FromXywh(130, 150, 120, 50));
}

using LabelTest = ControlsTest;

TEST_F(LabelTest, TakesTheSizeOfItsText) {
  auto& label = Add<CLabel>(
      content(), {0, 0, 120, 0},
      {{Attr::FitHeight, true}, {Attr::FixedHeight, 30}, {Attr::VAlign, Alignment::Center}});
  WithText(label, u"One line");
  EXPECT_EQ(label.view().GetHeight(), 30);
  // The single line is centred in the fixed 30 pixels: (30 - 22) / 2 = 4.
  EXPECT_EQ(label.text_view().view().GetY(), (30 - kLineHeight) / 2);
  label.SetData(u"Two\nlines");
  // Two lines outgrow the fixed height and measure 2 * 22 - 4 = 40, a little less than two
  // separate lines. Empty text collapses the label to 0 in spite of FixedHeight.
  EXPECT_EQ(label.view().GetHeight(), 2 * kLineHeight - 4);
  label.SetData(u"");
  EXPECT_EQ(label.view().GetHeight(), 0);

  auto& word =
      Add<CLabel>(content(), {0, 0, 500, 0}, {{Attr::FitHeight, true}, {Attr::FitWidth, true}});
  const int narrow = WithText(word, u"Word").view().GetWidth();
  EXPECT_LT(narrow, 60);
  word.SetData(u"Several more words");
  EXPECT_GT(word.view().GetWidth(), 2 * narrow);
  // The longer text widens the label and must not wrap, so the height remains that of one line.
  EXPECT_EQ(word.view().GetHeight(), kLineHeight);
}

TEST_F(LabelTest, CentresLinesAsABlockAsWideAsTheWidest) {
  // Returns the left edge of the laid-out text as a whole. It must be the same whether the widest
  // line stands alone, first or last, and with either kind of line break, so a short line can't
  // shift the block.
  const auto left_of = [&](StringView text) {
    auto& label = Add<CLabel>(content(), {0, 0, 400, 60}, {{Attr::HAlign, Alignment::Center}});
    WithText(label, text);
    return label.text_view().LayOut().rect.left;
  };
  const float alone = left_of(u"The longest of the lines");
  EXPECT_GT(alone, 50);
  EXPECT_EQ(left_of(u"Short\r\nThe longest of the lines"), alone);
  EXPECT_EQ(left_of(u"The longest of the lines\nShort"), alone);
}

TEST_F(LabelTest, LightsUpAndReportsAClickUnlessDisabled) {
  auto& label = Add<CLabel>(content(), {100, 100, 100, 40}, {{Attr::HoveredBackground, kGreen}});
  Click(label.view());
  // The pixel is near the label's lower right corner. The click leaves the pointer over the label,
  // so the hovered background is still showing.
  EXPECT_EQ(PixelAt(190, 135), kGreen);
  EXPECT_EQ(TakeEvents(), (Events{{&label, LabelClicked}}));
  MovePointer(kNowhere);
  EXPECT_EQ(PixelAt(190, 135), gfx::kBlack);

  label.SetState(ControlState::Disabled);
  Click(label.view());
  EXPECT_EQ(PixelAt(190, 135), gfx::kBlack);
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(ControlsTest, ProgressBarFillsInProportionAndNoFurther) {
  auto& bar = Add<CProgressBar>(content(), {0, 0, 202, 20});
  // A full bar is 200 wide inside the 202 pixel control, so 2 of 8 gives 50. A maximum of 0 acts
  // as 100, which turns 50 into half the width, and 250 of 100 stops at 200. In the last row value
  // times width exceeds 32 bits and would wrap to 0, so the expected 100 demands wider arithmetic.
  const struct {
    uint32_t maximum;
    uint32_t value;
    int width;
  } cases[] = {
      {0, 50, 100}, {0, 0, 0}, {8, 2, 50}, {100, 250, 200}, {0x8000'0000, 0x4000'0000, 100}};
  for (const auto& c : cases) {
    bar.SetMaximum(c.maximum);
    bar.SetData(c.value);
    Settle();
    EXPECT_EQ(bar.bar_view().GetWidth(), c.width) << c.value << " of " << c.maximum;
    // The fill begins at x = 1, so this is the first column after it. For a full bar that is x =
    // 201, the control's last column.
    EXPECT_EQ(PixelAt(c.width + 1, 10), gfx::kWhite);
  }
  EXPECT_EQ(PixelAt(100, 10), 0xFFF08040);
}

TEST_F(ControlsTest, SeparatorDrawsItsRuleAcrossTheMiddle) {
  Add<CSeparator>(content(), {0, 0, 300, 40});
  Settle();
  // The rule is two pixels thick and starts at half the height, 40 / 2 = 20. Column 299 is the
  // last one, which proves that the rule reaches the right edge.
  for (int y = 18; y < 24; ++y) {
    EXPECT_EQ(PixelAt(299, y), y == 20 || y == 21 ? gfx::kWhite : gfx::kBlack) << y;
  }
}

using ButtonTest = ControlsTest;

TEST_F(ButtonTest, ReportsPointerFocusAndActivationInOrder) {
  auto& other = Focusable(Add<CButton>(content(), {300, 100, 100, 40}));
  // The empty callback keeps this button's own focus changes out of the lists compared below.
  other.SetActionCallback({});
  auto& button =
      Focusable(Add<CButton>(content(), {100, 100, 100, 40}, {{Attr::ReportHover, true}}));
  // The focus has to start elsewhere, or the click would have no focus change to report.
  Focus(other);

  Click(button.view());
  // Activate comes last, so whoever handles it finds the button already focused.
  EXPECT_EQ(TakeEvents(), (Events{{&button, PointerIn, 0},
                                  {&button, FocusIn, 1},
                                  {&button, PointerOut, 1},
                                  {&button, Activate}}));
  Press(KeyAction::Enter);
  EXPECT_EQ(TakeActivations().size(), 1u);
  GetFocusManager().SetFocus(&other.view());
  EXPECT_EQ(TakeEvents(), (Events{{&button, PointerOut, 1}, {&button, FocusOut, 0}}));
}

TEST_F(ButtonTest, ActivatesOnlyAsItsAttributesAndStateAllow) {
  // Rows that vary only the state or focusability carry Glow switched off as a filler. With
  // ActivateOnFocus the click both focuses and presses the button, yet must count once, not twice.
  const struct {
    const char* name;
    Attribute attribute;
    ControlState state;
    bool focusable;
    size_t activations;
  } cases[] = {
      {"plain", {Attr::Glow, false}, ControlState::Normal, true, 1},
      {"disabled", {Attr::Glow, false}, ControlState::Disabled, true, 0},
      {"hidden", {Attr::Glow, false}, ControlState::Hidden, true, 0},
      {"not focusable", {Attr::Glow, false}, ControlState::Normal, false, 0},
      {"reports regardless", {Attr::ReportWhenNotFocusable, true}, ControlState::Normal, false, 1},
      {"by the focus alone", {Attr::ActivateOnFocus, true}, ControlState::Normal, true, 1},
  };
  auto& other = Focusable(Add<CButton>(content(), {300, 100, 100, 40}));
  for (const auto& c : cases) {
    auto& button = Add<CButton>(content(), {100, 100, 100, 40}, {c.attribute});
    button.SetState(c.state);
    button.SetFocusable(c.focusable);
    button.RegisterFocusable();
    Focus(other);
    Click(button.view());
    EXPECT_EQ(TakeActivations().size(), c.activations) << c.name;
    // Each row puts its button on the same spot, so the old one must go before the next is
    // clicked.
    button.view().RemoveFromParent();
  }
}

TEST_F(ButtonTest, ArrangesIconAndTitle) {
  const auto add = [&](IconLayout layout) -> CButton& {
    return WithText(Add<CButton>(content(), {0, 0, 10, 40},
                                 {{Attr::IconLayout, layout},
                                  {Attr::FitTitle, true},
                                  {Attr::IconSize, 32},
                                  {Attr::Icon, 7}}),
                    u"Some title");
  };
  const CButton& left = add(IconLayout::IconLeft);
  const int title = left.title().view().GetWidth();
  EXPECT_EQ(left.title().view().GetHeight(), kLineHeight);
  // The 9 extra pixels are 2 before the icon, 3 between icon and plate, which puts the plate at 2
  // + 32 + 3 = 37, and 4 left over. IconRight mirrors this, with the icon at 2 + title + 3.
  EXPECT_EQ(left.view().GetWidth(), 32 + title + 9);
  EXPECT_EQ(left.icon_view().GetBounds(), gfx::IntRect::FromXywh(2, 4, 32, 32));
  EXPECT_EQ(left.plate().GetX(), 37);

  const CButton& right = add(IconLayout::IconRight);
  EXPECT_EQ(right.plate().GetX(), 2);
  EXPECT_EQ(right.icon_view().GetX(), title + 5);

  const CButton& above = add(IconLayout::IconAbove);
  // This layout replaces the 10 x 40 size passed in with 200 x 54, and centres the icon at (200 -
  // 32) / 2 = 84.
  EXPECT_EQ(above.view().GetBounds(), gfx::IntRect::FromSize(200, 32 + kLineHeight));
  EXPECT_EQ(above.icon_view().GetX(), 84);
  EXPECT_EQ(above.title().view().GetScreenX(), 100 - title / 2);

  EXPECT_EQ(add(IconLayout::TitleOnly).view().GetWidth(), title);
}

TEST_F(ButtonTest, ShowsTheImageOfItsLookAndStaysMarkedInItsContainer) {
  images.AddSolid(7, 4, 4, kGreen);
  auto& page = Add<CPageContainer>(content(), {0, 0, 500, 300}, {{Attr::MarkLinkEnd, true}});
  auto& button = Focusable(Add<CButton>(page.view(), {100, 100, 100, 40},
                                        {{Attr::HoveredImage, 7},
                                         {Attr::FocusedBackground, kRed},
                                         {Attr::DisabledBackground, kBlue}}));
  auto& outside = Focusable(Add<CButton>(content(), {600, 100, 100, 40}));
  MovePointer({150, 120});
  EXPECT_EQ(PixelAt(110, 110), kGreen);
  MovePointer(kNowhere);
  EXPECT_EQ(PixelAt(110, 110), gfx::kBlack);
  Focus(button);
  EXPECT_EQ(PixelAt(110, 110), kRed);
  Focus(outside);
  // The focus has left the container, but the button keeps a faint trace of its focused red,
  // neither full red nor black.
  EXPECT_EQ(PixelAt(110, 110), 0xFF140000);

  // Greyed changes only the look: the disabled background wins over the focused one, yet Enter
  // still activates, unlike in ControlState::Disabled.
  button.SetGreyed(true);
  Focus(button);
  EXPECT_EQ(PixelAt(110, 110), kBlue);
  Press(KeyAction::Enter);
  EXPECT_EQ(TakeActivations().size(), 1u);
}

// Of the pictures that a style names, the view loads only the last one ahead; the others come
// when their look is first shown.
TEST_F(ButtonTest, ShowsThePictureOfEachLookWhicheverWasNamedLast) {
  images.AddSolid(7, 4, 4, kGreen);
  images.AddSolid(8, 4, 4, kRed);
  // The focused picture is named last, so the hover step is the one that relies on a picture
  // loaded late.
  auto& button = Focusable(Add<CButton>(content(), {100, 100, 100, 40},
                                        {{Attr::HoveredImage, 7}, {Attr::FocusedImage, 8}}));
  auto& outside = Focusable(Add<CButton>(content(), {600, 100, 100, 40}));
  EXPECT_EQ(PixelAt(110, 110), gfx::kBlack);
  MovePointer({150, 120});
  EXPECT_EQ(PixelAt(110, 110), kGreen);
  MovePointer(kNowhere);
  Focus(button);
  EXPECT_EQ(PixelAt(110, 110), kRed);
  Focus(outside);
  EXPECT_EQ(PixelAt(110, 110), gfx::kBlack);
}

using ItemButtonTest = ControlsTest;

TEST_F(ItemButtonTest, TellsItsMainActionFromItsSecondaryOne) {
  auto& item = Focusable(Add<CItemButton>(content(), {100, 100, 200, 30}));
  const Events main{{&item, Activate, kMainAction}};
  const Events secondary{{&item, Activate, kSecondaryAction}};
  Focus(item);

  // The item spans x from 100 to 299, and its rightmost 22 pixels, from 278 on, belong to the
  // secondary action. Left of them a single click does nothing, and neither does Enter: the main
  // action takes a double click or F4.
  Click({277, 115});
  Press(KeyAction::Enter);
  EXPECT_EQ(TakeEvents(), Events{});
  Click({278, 115});
  EXPECT_EQ(TakeEvents(), secondary);
  Press(ScanCode::Delete);
  EXPECT_EQ(TakeEvents(), secondary);
  DoubleClick({150, 115});
  EXPECT_EQ(TakeEvents(), main);
  Press(ScanCode::F4);
  EXPECT_EQ(TakeEvents(), main);
}

TEST_F(ItemButtonTest, ActionIconShowsUnderThePointerAndSwapsOnIt) {
  images.AddSolid(7, 10, 10, kGreen);
  images.AddSolid(8, 10, 10, kRed);
  WithText(Add<CItemButton>(content(), {100, 100, 200, 30},
                            {{Attr::ActionIcon, 7}, {Attr::HoveredActionIcon, 8}}),
           u"Item");
  // The sampled pixel stays put while the pointer moves. At x = 285 the pointer is within the item
  // but not on the icon, so the plain icon shows, and once it leaves the item the icon disappears.
  const std::pair<gfx::IntPoint, gfx::Color> steps[] = {
      {{150, 115}, kGreen}, {{290, 115}, kRed}, {{285, 115}, kGreen}, {kNowhere, gfx::kBlack}};
  for (const auto& [position, color] : steps) {
    MovePointer(position);
    EXPECT_EQ(PixelAt(290, 115), color) << position.x;
  }
}

}  // namespace
}  // namespace test
