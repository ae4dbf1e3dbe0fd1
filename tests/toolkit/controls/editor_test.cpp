// The pickers, the text area, the switch, the pictures and the drawer, driven by keys and pointer.
#include <algorithm>

#include "platform/firmware.h"
#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/basic/text_area.h"
#include "toolkit/controls/basic/toggle_switch.h"
#include "toolkit/controls/containers/grid_container.h"
#include "toolkit/controls/containers/sliding_panel_container.h"
#include "toolkit/controls/pictures/image.h"
#include "toolkit/controls/pictures/image_button.h"
#include "toolkit/controls/pictures/image_transition.h"
#include "toolkit/controls/time/clock.h"
#include "toolkit/controls/time/date_picker.h"
#include "toolkit/controls/time/time_picker.h"

namespace test {
namespace {

using namespace toolkit;
using enum ControlEvent;

// Lies outside the controls these tests place, so moving the pointer here ends a hover.
constexpr gfx::IntPoint kNowhere{1000, 740};

class PickerTest : public ControlsTest {
 protected:
  template <typename T>
  T& AddPicker(ValueKind kind, const efi::Time& time) {
    // The picker is returned with the focus on it. Choose relies on that, since its first Enter
    // goes to whatever is focused.
    auto& picker = Focusable(Add<T>(content(), {100, 100, 300, 30}));
    picker.SetValueKind(kind);
    picker.SetData(time);
    AddButtons(picker, 0);
    Focus(picker);
    return picker;
  }

  // Opens the picker, presses the keys and sets what they chose.
  efi::Time Choose(CPicker& picker, std::initializer_list<KeyAction> keys) {
    // The first Enter opens the picker and the second one sets the value and closes it. With no
    // keys in between, the value is still set, which is how a bound 31 April comes back as the
    // 30th.
    Press(KeyAction::Enter);
    EXPECT_TRUE(picker.IsOpen());
    for (const KeyAction key : keys) Press(key);
    Press(KeyAction::Enter);
    EXPECT_FALSE(picker.IsOpen());
    // The owner must hear of the opening first and of the closing last, with exactly one Activate
    // among the events, however many keys were pressed.
    const Events events = TakeEvents();
    EXPECT_EQ(events.front(), (Heard{&picker, Refresh, kPickerOpened}));
    EXPECT_EQ(events.back(), (Heard{&picker, Refresh, kPickerClosed}));
    EXPECT_EQ(std::ranges::count(events, Activate, &Heard::code), 1);
    // Data that holds no time gives a zeroed efi::Time, so the caller's comparison fails instead
    // of an empty result being dereferenced.
    return picker.GetData().time() ? *picker.GetData().time() : efi::Time{};
  }
};

TEST_F(PickerTest, DateStaysWithinItsMonthByTheGregorianRule) {
  using enum KeyAction;
  // Up and Down start on the day; one Right leads to the month and one Left to the year. From 29
  // February 2096, Left and four Ups reach 2100, which has no 29 February because it divides by
  // 100 but not by 400, so the day is cut to 28.
  const struct {
    const char* name;
    efi::Time bound;
    std::initializer_list<KeyAction> keys;
    int year, month, day;
  } cases[] = {
      {"day wraps at the month's end", {2024, 4, 30}, {Up}, 2024, 4, 1},
      {"day wraps back to the end", {2024, 2, 1}, {Down}, 2024, 2, 29},
      {"a bound day past the end is cut", {2024, 4, 31}, {}, 2024, 4, 30},
      {"month step cuts the day", {2024, 1, 31}, {Right, Up}, 2024, 2, 29},
      {"2100 is no leap year", {2100, 2, 28}, {Up}, 2100, 2, 1},
      {"nor is it after a step", {2096, 2, 29}, {Left, Up, Up, Up, Up}, 2100, 2, 28},
      {"year wraps", {2100, 12, 31}, {Left, Up}, 1990, 12, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& picker = AddPicker<CDatePicker>(ValueKind::Date, c.bound);
    const efi::Time chosen = Choose(picker, c.keys);
    EXPECT_EQ(std::tuple(chosen.year, chosen.month, chosen.day),
              std::tuple(c.year, c.month, c.day));
    // Frees the picker, so the next case has its own at the same place.
    picker.view().RemoveFromParent();
  }
}

TEST_F(PickerTest, TimeIsSetByTheButtonsAndCancelledByEscape) {
  // Index 0 is the hour and index 1 the minute. Up takes 23 to 0 without carrying into the day,
  // which stays 7, and Down takes 59 to 58.
  auto& picker = AddPicker<CTimePicker>(ValueKind::Time, {2024, 3, 7, 23, 59, 0});
  Press(KeyAction::Enter);
  Click(picker.up_button(0).view());
  Click(picker.down_button(1).view());
  Click(picker.set_button().view());
  const efi::Time set = *picker.GetData().time();
  EXPECT_EQ(std::tuple(set.hour, set.minute, set.second, set.day), std::tuple(0, 58, 0, 7));
  EXPECT_EQ(TakeActivations().size(), 1u);

  // Whatever Up changes in the open picker, Escape drops it: the hour is still the 0 set above,
  // and no Activate is reported.
  Focus(picker);
  Press(KeyAction::Enter);
  Press(KeyAction::Up);
  Press(KeyAction::Escape);
  EXPECT_FALSE(picker.IsOpen());
  EXPECT_EQ(picker.GetData().time()->hour, 0);
  EXPECT_EQ(TakeActivations(), Events{});
}

using TextAreaTest = ControlsTest;

TEST_F(TextAreaTest, LeavingStoresTheWholeTextAndNumbersAsNumbers) {
  auto& area = Focusable(Add<CTextArea>(content(), {100, 100, 400, 200}));
  area.SetOptionTable(TextLimits{0, 40});
  WithText(area, u"ab");
  auto& next = Focusable(Add<CButton>(content(), {100, 400, 100, 30}));
  Focus(area);
  // Two Rights put the caret behind the two letters of "ab", so the typed text is appended. The
  // text is stored when the focus moves on, with the typed \r kept as \n.
  Press(KeyAction::Right);
  Press(KeyAction::Right);
  Type(u"cdefghijklmnop\rq");
  Focus(next);
  ASSERT_NE(area.GetData().text(), nullptr);
  EXPECT_EQ(*area.GetData().text(), u"abcdefghijklmnop\nq");

  // The same area now edits a number. The 4 is typed behind the 5, and leaving must store the
  // number 54, not the text "54".
  area.SetOptionTable(NumberLimits{0, 999, 1, NumberDisplay::UnsignedDecimal});
  area.SetValueKind(ValueKind::Unsigned16);
  area.SetData(5);
  Focus(area);
  Type(u"4");
  Focus(next);
  EXPECT_EQ(area.GetData(), Value{54});
}

using PictureTest = ControlsTest;

TEST_F(PictureTest, HoverPictureGoesWithThePointer) {
  images.AddSolid(900, 60, 40, 0xFF102030);
  images.AddSolid(901, 60, 40, 0xFFE0C000);
  auto& image =
      Add<CImage>(content(), {100, 100, 60, 40},
                  {{Attr::Image, 900}, {Attr::HoveredImage, 901}, {Attr::ReportHover, true}});
  // The pointer is taken away first, so that the normal picture is read whatever an earlier move
  // left hovered.
  MovePointer(kNowhere);
  EXPECT_EQ(PixelAt(130, 120), 0xFF102030);
  MovePointer({130, 120});
  EXPECT_TRUE(image.IsHovered());
  // Read at a corner of the picture, away from the spot the pointer is on.
  EXPECT_EQ(PixelAt(110, 110), 0xFFE0C000);
  MovePointer(kNowhere);
  EXPECT_FALSE(image.IsHovered());
  EXPECT_EQ(PixelAt(130, 120), 0xFF102030);
}

TEST_F(PictureTest, SwitchAsksForTheOtherStateAndChangesOnlyWhenTold) {
  auto& toggle = Focusable(Add<CToggleSwitch>(content(), {100, 100, 200, 30}));
  toggle.SetValueKind(ValueKind::Boolean);
  toggle.SetData(1);
  Focus(toggle);
  // The switch spans x 100 to 300, so these points are the middles of its two halves.
  const gfx::IntPoint on_half{150, 115};
  const gfx::IntPoint off_half{250, 115};
  // While the switch is on, Enter and a click on the off half each ask for 0, and a click on the
  // on half asks for nothing. It stays on throughout, because only SetData changes it.
  Press(KeyAction::Enter);
  EXPECT_TRUE(toggle.IsOn());
  Click(on_half);
  Click(off_half);
  EXPECT_EQ(TakeActivations(), (Events{{&toggle, Activate, 0}, {&toggle, Activate, 0}}));
  // Now the roles are reversed: the off half is silent and the on half asks for 1, yet the switch
  // still reads off.
  toggle.SetData(0);
  Click(off_half);
  Click(on_half);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(TakeActivations(), (Events{{&toggle, Activate, 1}}));
}

TEST_F(PictureTest, DrawerClosesHomeAndOpensAgain) {
  auto& drawer = Add<CSlidingPanelContainer>(content(), {700, 100, 300, 200});
  AddButtons(drawer, 2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Five pixels inside the drawer's right and top edges. The slide has to finish before the
    // state is read.
    MovePointer({995, 105});
    FinishAnimations();
    EXPECT_TRUE(drawer.IsOpen());
    EXPECT_TRUE(drawer.GetContentView()->IsVisible());
    EXPECT_EQ(drawer.view().GetX(), 700);
    MovePointer({600, 150});
    FinishAnimations();
    EXPECT_FALSE(drawer.IsOpen());
    // A closed drawer hides its content while its view stays visible at x 700. The second round
    // shows that it still answers the pointer after closing.
    EXPECT_TRUE(drawer.view().IsVisible());
    EXPECT_FALSE(drawer.GetContentView()->IsVisible());
    EXPECT_EQ(drawer.view().GetX(), 700);
  }
}

TEST_F(PictureTest, GridForgetsAFreedChild) {
  auto& grid = Add<CGridContainer>(content(), {100, 100, 400, 200});
  std::vector<CButton*> buttons = AddButtons(grid, 3);
  // Taken before the removal, as buttons[0] dangles afterwards and may no longer be used.
  const WeakRef<CView> freed = &buttons[0]->view();
  buttons[0]->view().RemoveFromParent();
  EXPECT_EQ(freed.get(), nullptr);
  // Laying out again must pass over the freed button. The second one then comes first and moves to
  // x 0.
  grid.layout().ApplyOrder(*grid.GetContentView());
  Settle();
  EXPECT_EQ(grid.GetContentView()->GetFirstChild(), &buttons[1]->view());
  EXPECT_EQ(buttons[1]->view().GetX(), 0);
}

TEST_F(PictureTest, ClockAndPictureButtonsReportEnterAndAClick) {
  // Three inputs go in: Enter, Space and a click. With takes_enter two activations come out, so
  // Space adds none; without it only the click counts.
  const auto check = [&](CControlBase& control, bool takes_enter) {
    Focus(Focusable(control));
    Press(KeyAction::Enter);
    Press(KeyAction::Space);
    Click(control.view());
    const Heard activation{&control, Activate};
    EXPECT_EQ(TakeActivations(),
              takes_enter ? (Events{activation, activation}) : Events{activation});
    control.SetState(ControlState::Disabled);
    Click(control.view());
    EXPECT_EQ(TakeActivations(), Events{});
    // The next control goes to the same corner, so this one must be gone before it is clicked.
    control.view().RemoveFromParent();
  };
  check(Add<CClock>(content(), {100, 100, 200, 60}), true);
  check(Add<CImageButton>(content(), {100, 100, 40, 40}), true);
  check(Add<CImageTransition>(content(), {100, 100, 40, 40}), false);
}

// The first frame already has the clock's reading, and a new look keeps it.
TEST_F(PictureTest, ClockShowsTheRealDateFromTheStart) {
  efi::Time now{};
  ASSERT_TRUE(Succeeded(RuntimeServices().GetTime(&now, nullptr)));
  // A date that cannot be turned into text becomes empty and stops the test, since it would match
  // a clock that shows nothing.
  const String date = ValueToText(now, ValueKind::Date).value_or(u"");
  ASSERT_FALSE(date.empty());

  auto& clock = Add<CClock>(content(), {100, 100, 200, 60});
  EXPECT_EQ(clock.date_text().text(), date);
  EXPECT_EQ(clock.time_text().text(), TimeToText(now, /*without_seconds=*/true));
  clock.ApplyAttributes({});
  EXPECT_EQ(clock.date_text().text(), date);
}

TEST_F(PictureTest, GridTellsWhenTheFocusEntersAndLeaves) {
  auto& grid = Add<CGridContainer>(content(), {100, 100, 400, 200});
  const std::vector<CButton*> inside = AddButtons(grid, 2);
  auto& outside = Focusable(Add<CButton>(content(), {100, 400, 100, 30}));
  Focus(outside);
  // From outside to the first button gives entered, from the first to the second left and entered,
  // and back outside left: four reports for three moves.
  GetFocusManager().SetFocus(&inside[0]->view());
  Settle();
  GetFocusManager().SetFocus(&inside[1]->view());
  Settle();
  GetFocusManager().SetFocus(&outside.view());
  Settle();
  // Each child that takes the focus enters the grid anew.
  const Heard entered{&grid, GridFocus};
  const Heard left{&grid, GridFocus, kGridFocusLeft};
  EXPECT_EQ(TakeEvents(GridFocus), (Events{entered, left, entered, left}));
  EXPECT_EQ(grid.highlight_view().GetBackgroundColor(), gfx::kTransparent);
}

}  // namespace
}  // namespace test
