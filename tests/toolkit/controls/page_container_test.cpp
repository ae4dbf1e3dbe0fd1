/*
 * Drives page, popup and list containers with key presses and checks where the focus lands, which
 * events reach the owner and where the views end up. A case builds its tree below content(), gives
 * a control the focus, presses a key and compares the outcome. TakeEvents empties the record as it
 * reads it, so a later call reports just what came after the earlier one. Where views move by
 * themselves, FinishAnimations comes before the final position is read.
 */
#include "toolkit/controls/containers/page_container.h"

#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/containers/horizontal_list_container.h"
#include "toolkit/controls/containers/popup_container.h"
#include "toolkit/controls/containers/setup_page_container.h"
#include "toolkit/controls/containers/vertical_list_container.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/view/compositor.h"

namespace test {
namespace {

using namespace toolkit;

using PageTest = ControlsTest;

TEST_F(PageTest, NavigationModeDecidesWhereEachKeyLeads) {
  // The page holds buttons 0 to 2. Around it are '<' before and '>' after.
  const struct {
    PageNavigation mode;
    // Up, Down, Left, Right and Tab from the middle button; Left from the first, Right from the
    // last.
    std::string_view targets;
  } cases[] = {
      {PageNavigation::Circular, "0202>20"},  {PageNavigation::Linear, "0202><>"},
      {PageNavigation::Tabbed, "11022<>"},    {PageNavigation::RowExitDown, "1>02>20"},
      {PageNavigation::RowExitUp, "<102>20"}, {PageNavigation::RowExitBoth, "<>02>20"},
      {PageNavigation::RowClosed, "1102>02"}, {PageNavigation::PassThrough, "<><>><>"},
      {PageNavigation{42}, "11022<>"},
  };
  // These moves stand in the order of the characters in targets. For RowExitDown, "1>02>20" reads:
  // Up stays on 1, Down leaves to '>', Left goes to 0, Right to 2, Tab to '>', Left from the first
  // wraps to 2 and Right from the last wraps to 0.
  const std::pair<size_t, KeyAction> moves[] = {
      {1, KeyAction::Up},  {1, KeyAction::Down}, {1, KeyAction::Left}, {1, KeyAction::Right},
      {1, KeyAction::Tab}, {0, KeyAction::Left}, {2, KeyAction::Right}};

  for (const auto& c : cases) {
    auto& popup = Add<CPopupContainer>(content(), {0, 0, 600, 400});
    CButton* before = AddButtons(popup, 1)[0];
    auto& page = Add<CPageContainer>(popup.view(), {0, 0, 600, 100}, {{Attr::Navigation, c.mode}});
    std::vector<CButton*> buttons = AddButtons(page, 3);
    // Puts '<' at index 3 and '>' at index 4, matching the letters looked up below. The '>' button
    // is created here, after the page, so that the page lies between the two in the popup's order.
    buttons.insert(buttons.end(), {before, AddButtons(popup, 1)[0]});

    std::string targets;
    for (const auto& [from, key] : moves) {
      Focus(*buttons[from]);
      Press(key);
      // If the focus is on none of the five, the index is 5 and picks the literal's terminating
      // zero, which matches no expected target.
      targets += "012<>"[std::find(buttons.begin(), buttons.end(), Focused()) - buttons.begin()];
    }
    EXPECT_EQ(targets, c.targets) << "mode " << std::to_underlying(c.mode);
    // Takes this mode's buttons away before the next mode builds its own.
    popup.view().RemoveFromParent();
  }
}

TEST_F(PageTest, TopPageAndPopupWrapPastHiddenAndDisabledChildren) {
  CPageContainer* const windows[] = {&Add<CPageContainer>(content(), {0, 0, 600, 400}),
                                     &Add<CPopupContainer>(content(), {0, 0, 600, 400})};
  for (CPageContainer* window : windows) {
    const auto buttons = AddButtons(*window, 4);
    // With the first hidden and the last disabled, buttons 1 and 2 are left. Right from 2 must
    // skip 3, wrap round and skip 0; Up from 1 makes the same trip backwards.
    buttons[0]->SetState(ControlState::Hidden);
    buttons[3]->SetState(ControlState::Disabled);
    Focus(*buttons[2]);
    Press(KeyAction::Right);
    EXPECT_EQ(Focused(), buttons[1]);
    Press(KeyAction::Up);
    EXPECT_EQ(Focused(), buttons[2]);
  }
}

TEST_F(PageTest, KeyThatNothingTookGoesUpUntilAnOwnerHandlesIt) {
  auto& outer = Add<CPopupContainer>(content(), {0, 0, 600, 400});
  auto& inner = Add<CPageContainer>(outer.view(), {0, 0, 600, 400});
  Focus(*AddButtons(inner, 1)[0]);
  Press(KeyAction::Escape);
  EXPECT_EQ(TakeEvents(),
            (Events{{&inner, ControlEvent::Dismiss}, {&outer, ControlEvent::Dismiss}}));

  // Writing to event.key marks the key as handled. The inner page reports first, so the outer
  // popup gets no event this time, unlike with Escape above.
  owner = [](const ActionEvent& event) { *event.key = 1; };
  Press(u'a');
  EXPECT_EQ(TakeEvents(), (Events{{&inner, EventOfKey(KeyAction::Letter)}}));
}

TEST_F(PageTest, EndOnAWindowWithoutFocusGoesToItsLastControl) {
  auto& popup = Add<CPopupContainer>(content(), {0, 0, 600, 400});
  GetCompositor().SetWindowView(&popup.view());
  CButton* button = AddButtons(popup, 2)[1];
  Press(KeyAction::End);
  EXPECT_EQ(Focused(), button);

  // Brings back the state without focus. The list is added last, so its tenth row becomes the
  // popup's last control.
  GetFocusManager().KillFocus(&button->view());
  auto& list = Add<CVerticalListContainer>(popup.view(), {0, 0, 200, 100});
  CButton* row = AddButtons(list, 10).back();
  Navigate(KeyAction::End);
  EXPECT_EQ(Focused(), row);
  // The content is 400 high in a list of 100, so showing its end means a shift of 100 - 400 =
  // -300.
  EXPECT_EQ(list.content_view().GetY(), -300);
}

TEST_F(PageTest, RefreshesWithTheLatestPeriodOnly) {
  auto& popup = Add<CPopupContainer>(content(), {0, 0, 600, 400}, {{Attr::RefreshPeriod, 2}});
  // Replaces the period given at creation. Three refreshes in 3050 fit one every 1000 for the
  // value 10; a timer left over from the value 2 would add many more.
  popup.ApplyAttributes(std::array{Attribute{Attr::RefreshPeriod, 10}});
  Wait(3050);
  EXPECT_EQ(TakeEvents(), Events(3, {&popup, ControlEvent::Refresh}));
}

TEST_F(PageTest, SlidesInToItsFirstHomeAndFadesOut) {
  auto& page = Add<CPageContainer>(content(), {10, 50, 800, 400});
  for (int slide = 0; slide < 2; ++slide) {
    page.StartSlide();
    // The slide starts one page width to the right of home: 10 + 800. The second round expects the
    // same although the page was left at (99, 99), so home is not taken from the current position.
    EXPECT_EQ(page.view().GetX(), 810);
    Wait(300);
    EXPECT_GT(page.view().GetX(), 10);
    EXPECT_LT(page.view().GetX(), 810);
    // Row refresh is switched off in the shared state while the page moves and must be on again
    // once it has arrived.
    EXPECT_FALSE(SharedState().row_refresh_enabled);
    FinishAnimations();
    EXPECT_EQ(page.view().GetBounds(), gfx::IntRect::FromXywh(10, 50, 800, 400));
    EXPECT_TRUE(SharedState().row_refresh_enabled);
    page.view().SetPosition(99, 99);
  }

  page.SetFadeOut(true);
  page.StartSlide();
  Wait(300);
  EXPECT_LT(page.view().GetOpacity(), 200);
  FinishAnimations();
  EXPECT_FALSE(page.view().IsVisible());
  // The page ends up hidden with its opacity restored, so showing it again does not leave it
  // transparent.
  EXPECT_EQ(page.view().GetOpacity(), gfx::kOpaque);
}

TEST_F(PageTest, PopupGlidesToWhereItIsSent) {
  auto& popup = Add<CPopupContainer>(content(), {10, 50, 200, 100});
  popup.MoveTo({300, 200});
  FinishAnimations();
  EXPECT_EQ(popup.view().GetBounds(), gfx::IntRect::FromXywh(300, 200, 200, 100));
}

TEST_F(PageTest, SetupFrameSendsSidewaysKeysToItsTabsAndReportsTheFocusedItem) {
  auto& frame = Add<CVelkSetupPageContainer>(content(), {0, 0, 800, 600});
  auto& strip = Add<CHorizontalListContainer>(frame.view(), {0, 0, 800, 40});
  const auto tabs = AddButtons(strip, 3);
  auto& page = Add<CPageContainer>(frame.view(), {0, 50, 800, 500},
                                   {{Attr::Navigation, PageNavigation::PassThrough}});
  const auto rows = AddButtons(Add<CVerticalListContainer>(page.view(), {0, 0, 800, 500}), 2);

  // Focusing a tab first matters: the frame later continues from this tab, although the focus has
  // moved on to a row.
  Focus(*tabs[1]);
  Focus(*rows[0]);
  Press(KeyAction::Down);
  EXPECT_EQ(TakeEvents(),
            (Events{{.from = &frame, .code = ControlEvent::FocusedItem, .item = rows[1]}}));
  // The page passes the key through, so the frame takes it and goes from tab 1 to tab 2. Landing
  // on a tab is not reported as a focused item.
  Press(KeyAction::Right);
  EXPECT_EQ(Focused(), tabs[2]);
  EXPECT_EQ(TakeEvents(), Events{});
}

}  // namespace
}  // namespace test
