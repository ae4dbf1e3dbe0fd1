/*
 * Checks how far scrolled content may move and which row or tab gets the focus for a key, a drag
 * or a click. The tests build a control at a fixed place, send it input through the shared
 * helpers, and compare the content's offset, the focus and the reported events with worked
 * numbers. Scrolling moves the content view to negative coordinates: 0 is the start, and the
 * viewport's size less the content's is the end. Tables of steps run in order, with the focus and
 * offset left by one step being the start of the next.
 */
#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/containers/horizontal_list_container.h"
#include "toolkit/controls/containers/page_container.h"
#include "toolkit/controls/containers/scroll_view.h"
#include "toolkit/controls/containers/tree_node_container.h"
#include "toolkit/controls/containers/vertical_list_container.h"

namespace test {
namespace {

using namespace toolkit;

class ScrollViewTest : public ControlsTest {
 protected:
  // A viewport of 200 x 100 at (100, 100).
  CView& AddScrolled(int content_height) {
    scroll = &Create<CScrollView>(content(), Axes::Vertical);
    scroll->view().SetPosition(100, 100);
    scroll->view().SetSize(200, 100);
    // As wide as the viewport, so that only the height decides whether there is anything to
    // scroll.
    CView& scrolled = AddView(scroll->view(), gfx::IntRect::FromSize(200, content_height));
    scroll->SetContentView(scrolled);
    return scrolled;
  }

  // The scroll view added last. It must not be used between the removal of its view and the next
  // AddScrolled.
  CScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, DragStaysWithinTheContent) {
  // The drag goes up by 80, and the content follows only as far as it is taller than the
  // viewport's 100: 1000 gives the full 80, 130 gives 30, and 100 or less nothing. The 30 pixels
  // sideways are ignored.
  for (const auto [height, lowest] :
       {std::pair{1000, -80}, {130, -30}, {101, -1}, {100, 0}, {40, 0}}) {
    const CView& scrolled = AddScrolled(height);
    Drag({150, 190}, {120, 110});
    EXPECT_EQ(scrolled.GetY(), lowest) << height;
    EXPECT_EQ(scrolled.GetX(), 0);
    EXPECT_EQ(scroll->GetThumb().has_value(), height > 100);
    // Going down by 195 is more than any case was scrolled, so the content has to stop at 0.
    Drag({150, 105}, {150, 300});
    EXPECT_EQ(scrolled.GetY(), 0) << height;
    scroll->view().RemoveFromParent();
  }
}

TEST_F(ScrollViewTest, ThumbFollowsAFlingToTheEndAndShrinkingContentComesBack) {
  CView& scrolled = AddScrolled(1000);
  Settle();
  // The thumb's share of the viewport is the viewport's share of the content: 100 of 1000 makes it
  // 10 pixels high, from 100 to 109.
  EXPECT_EQ(PixelAt(290, 109), gfx::kWhite);
  EXPECT_EQ(PixelAt(290, 110), gfx::kBlack);

  // The drag itself covers 90 pixels and the fling the other 810, so the animation has to finish
  // first. The thumb then fills the last ten pixels, 190 to 199.
  Drag({150, 190}, {150, 100}, 6);
  FinishAnimations();
  EXPECT_EQ(scrolled.GetY(), -900);
  EXPECT_EQ(PixelAt(292, 189), gfx::kBlack);
  EXPECT_EQ(PixelAt(292, 190), gfx::kWhite);

  // With 300 of content the lowest offset is -200, so the old -900 would show nothing but empty
  // space.
  scrolled.SetHeight(300);
  Settle();
  EXPECT_EQ(scrolled.GetY(), -200);
}

TEST_F(ScrollViewTest, GrabbedThumbMovesTheContentTheOtherWay) {
  const CView& scrolled = AddScrolled(912);
  // One pixel decides: at x 294 the thumb is missed and the content stays at its top, at 293 it is
  // grabbed and 40 down scrolls the content up by 80.
  Drag({294, 105}, {294, 145});
  EXPECT_EQ(scrolled.GetY(), 0);
  Drag({293, 105}, {293, 145});
  EXPECT_EQ(scrolled.GetY(), -80);
}

class VerticalListTest : public ControlsTest {
 protected:
  // A key, the row that has the focus after it, and how far the content is scrolled then.
  struct Step {
    KeyAction key;
    size_t row;
    int scrolled;
  };
  void Play(const CVerticalListContainer& list, const std::vector<CButton*>& rows,
            std::span<const Step> steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(&step - steps.data());
      Navigate(step.key);
      EXPECT_EQ(Focused(), rows[step.row]);
      EXPECT_EQ(-list.content_view().GetY(), step.scrolled);
    }
  }
};

TEST_F(VerticalListTest, StacksTheRowsThatTakeRoom) {
  auto& list = Add<CVerticalListContainer>(content(), {0, 0, 200, 100},
                                           {{Attr::ListOffset, 5}, {Attr::ListSpacing, 10}});
  const auto rows = AddButtons(list, 5);
  rows[1]->SetState(ControlState::Hidden);
  // The offset of 5, one row of 40 and the spacing of 10 make 55; the hidden row adds neither
  // height nor spacing.
  EXPECT_EQ(rows[2]->view().GetY(), 55);
  rows[2]->view().RemoveFromParent();
  rows[4]->SetState(ControlState::Hidden);
  EXPECT_EQ(rows[3]->view().GetY(), 55);
  // The last visible row ends at 55 + 40, with no spacing added below it.
  EXPECT_EQ(list.content_view().GetHeight(), 95);

  // Bringing a row to the front changes its place among the children. Restoring the order must put
  // it back at the top, not at the end.
  rows[0]->view().BringToFront();
  RestoreOrderFrom(list.content_view());
  EXPECT_EQ(rows[0]->view().GetY(), 5);
}

TEST_F(VerticalListTest, KeysMoveTheFocusAndScroll) {
  // Ten rows of 40 in a list of 100; the first and the fourth take no focus.
  auto& list = Add<CVerticalListContainer>(content(), {0, 50, 200, 100});
  const auto rows = AddButtons(list, 10);
  rows[0]->SetState(ControlState::Disabled);
  rows[3]->SetState(ControlState::Disabled);
  Focus(*rows[1]);
  // Row 2 spans 80 to 120, so showing it takes 20. Up on row 1 finds no row to focus but still
  // scrolls to 0, showing the disabled first row. Pages move by 80 up to the end at 300, and the
  // focus goes to a row below the top edge: at 80, row 2 is right on the edge and row 3 disabled,
  // so it is row 4.
  const Step steps[] = {
      {KeyAction::Down, 2, 20},      {KeyAction::Down, 4, 100},     {KeyAction::Up, 2, 80},
      {KeyAction::Up, 1, 40},        {KeyAction::Up, 1, 0},         {KeyAction::PageUp, 1, 0},
      {KeyAction::PageDown, 4, 80},  {KeyAction::PageDown, 5, 160}, {KeyAction::PageDown, 7, 240},
      {KeyAction::PageDown, 8, 300}, {KeyAction::PageUp, 6, 220},   {KeyAction::Home, 1, 0},
      {KeyAction::End, 9, 300},      {KeyAction::Down, 9, 300},
  };
  Play(list, rows, steps);
}

// The spacing kept between a row and the list's edge never takes the content past its ends, where
// a drag or a fling could not take it.
TEST_F(VerticalListTest, KeysKeepASpacedListWithinItsRange) {
  // Eight rows of 40, 10 apart: 390 of content in a list of 100 scroll by 0 to 290.
  auto& list = Add<CVerticalListContainer>(content(), {0, 50, 200, 100}, {{Attr::ListSpacing, 10}});
  const auto rows = AddButtons(list, 8);
  ASSERT_EQ(list.content_view().GetHeight(), 390);
  Focus(*rows[0]);
  // Row 5 starts at 250 and is shown with its spacing above, so the offset is 240. Row 2 ends at
  // 140 and needs 10 more below, which gives 50. For row 7 the same sum would be 300, and it is
  // held at 290.
  const Step steps[] = {
      {KeyAction::End, 7, 290}, {KeyAction::Down, 7, 290}, {KeyAction::Up, 6, 290},
      {KeyAction::Up, 5, 240},  {KeyAction::Home, 0, 0},   {KeyAction::Up, 0, 0},
      {KeyAction::Down, 1, 0},  {KeyAction::Down, 2, 50},  {KeyAction::End, 7, 290},
  };
  Play(list, rows, steps);

  // Brought into view at once, as a screen asks for the focused row.
  list.SetScrollPosition(0, 0);
  LastFocusedView() = &rows[7]->view();
  // The offset is read without waiting for an animation, so the row must be in view when Notify
  // returns.
  rows[7]->view().Notify(NotifyCode::ShowFocused);
  EXPECT_EQ(list.content_view().GetY(), -290);
}

TEST_F(VerticalListTest, ScrollsForItsScreenWithoutAKey) {
  auto& list = Add<CVerticalListContainer>(content(), {0, 0, 200, 100});
  const auto rows = AddButtons(list, 10);
  Focus(*rows[5]);
  LastFocusedView() = &rows[5]->view();
  // Row 5 ends at 240, and the list shows 100, hence 140.
  rows[5]->view().Notify(NotifyCode::ShowFocused);
  EXPECT_EQ(list.content_view().GetY(), -140);

  // Scrolls to the end, 400 less 100, while the focus stays on a row that is now out of sight.
  list.KeyPress(CVerticalListContainer::kShowLastRow);
  FinishAnimations();
  EXPECT_EQ(list.content_view().GetY(), -300);
  EXPECT_EQ(Focused(), rows[5]);
}

using HorizontalListTest = ControlsTest;

TEST_F(HorizontalListTest, WrapsScrollsAndActivates) {
  auto& list = Add<CHorizontalListContainer>(content(), {0, 0, 250, 40},
                                             {{Attr::ActivateChildOnFocus, true}});
  const auto tabs = AddButtons(list, 4);
  CControlBase* activated = nullptr;
  for (CButton* tab : tabs) {
    // The tab is captured by value because the loop variable changes. Moving the focus alone must
    // activate the tab, as no Enter is sent.
    tab->SetActionCallback([&activated, tab](ActionId, const ActionEvent& event) {
      if (event.code == ControlEvent::Activate) activated = tab;
    });
  }
  Focus(*tabs[1]);
  // Four tabs of 100 in 250 scroll by up to 150. Right from the last wraps to the first and Left
  // goes back. Tab 2 is already whole at 150, so the offset stays.
  const struct {
    KeyAction key;
    size_t tab;
    int scrolled;
  } steps[] = {{KeyAction::Right, 2, 50}, {KeyAction::Right, 3, 150}, {KeyAction::Right, 0, 0},
               {KeyAction::Left, 3, 150}, {KeyAction::Left, 2, 150},  {KeyAction::Left, 1, 100}};
  for (const auto& step : steps) {
    SCOPED_TRACE(&step - steps);
    Navigate(step.key);
    EXPECT_EQ(Focused(), tabs[step.tab]);
    EXPECT_EQ(activated, tabs[step.tab]);
    EXPECT_EQ(-list.content_view().GetX(), step.scrolled);
  }
}

TEST_F(HorizontalListTest, WithoutWrapOnlyLeftLeadsOut) {
  auto& page = Add<CPageContainer>(content(), {0, 0, 600, 400});
  // Added ahead of the list, so it is what comes before the first tab.
  CButton* before = AddButtons(page, 1)[0];
  const auto tabs = AddButtons(
      Add<CHorizontalListContainer>(page.view(), {0, 50, 250, 40}, {{Attr::NoWrap, true}}), 2);
  Focus(*tabs[1]);
  Navigate(KeyAction::Right);
  EXPECT_EQ(Focused(), tabs[1]);
  // The first Left goes to tab 0, the second leaves the list.
  Navigate(KeyAction::Left, 2);
  EXPECT_EQ(Focused(), before);
}

class TreeTest : public ControlsTest {
 protected:
  static constexpr int kRow = CTreeNodeContainer::kRowHeight;

  // a (a0 (a00), hidden, a1), b (b0), in a list three rows high.
  void SetUp() override {
    ControlsTest::SetUp();
    list = &Add<CVerticalListContainer>(content(), {100, 100, 320, 3 * kRow});
    a = &AddNode(*list);
    a0 = &AddNode(*a);
    a00 = &AddNode(*a0);
    hidden = &AddNode(*a);
    hidden->SetState(ControlState::Hidden);
    a1 = &AddNode(*a);
    b = &AddNode(*list);
    b0 = &AddNode(*b);
    Focus(*a);
  }

  CTreeNodeContainer& AddNode(CControlBase& parent) {
    // A child goes into its parent's content view, so the order of the calls in SetUp is the order
    // of the rows.
    return Focusable(
        WithText(Add<CTreeNodeContainer>(*parent.GetContentView(), {0, 0, 300, 0},
                                         {{Attr::FitHeight, true}, {Attr::Expandable, true}}),
                 u"Node"));
  }

  // Collapsed and hidden nodes take no room, so the height of the content counts the shown rows.
  int RowsInAll() const { return list->content_view().GetHeight() / kRow; }
  bool RowIsInSight(const CControlBase& node) const {
    // Nodes are nested and their own Y is relative to the parent, so screen positions are
    // compared. Only the node's own row has to fit, not the children below it.
    const int top = node.view().GetScreenY() - list->view().GetScreenY();
    return top >= 0 && top + kRow <= list->view().GetHeight();
  }

  CVerticalListContainer* list;
  CTreeNodeContainer *a, *a0, *a00, *hidden, *a1, *b, *b0;
};

TEST_F(TreeTest, KeysWalkTheShownRowsInOrder) {
  EXPECT_EQ(RowsInAll(), 2);
  TakeEvents();
  Press(KeyAction::Down);
  EXPECT_EQ(Focused(), b);
  // The owner hears of it, to show what the row stands for.
  EXPECT_EQ(TakeEvents(), Events(1, {b, ControlEvent::FocusIn, 1}));

  list->view().NotifySubtree(NotifyCode::Expand);
  Focus(*a);
  // These are a, a0, a00, a1, b and b0. The hidden node stays out even when all are expanded.
  EXPECT_EQ(RowsInAll(), 6);
  EXPECT_FALSE(hidden->view().IsVisible());
  // Two levels down, at 20 pixels a level from the list's 100.
  EXPECT_EQ(a00->view().GetScreenX(), 140);
  // The last node is named twice: a further Down at the end must keep the focus there, as a
  // further Up does at the top.
  for (const auto* node : {a0, a00, a1, b, b0, b0}) {
    Press(KeyAction::Down);
    EXPECT_EQ(Focused(), node);
    EXPECT_TRUE(RowIsInSight(*node));
  }
  for (const auto* node : {b, a1, a00, a0, a, a}) {
    Press(KeyAction::Up);
    EXPECT_EQ(Focused(), node);
    EXPECT_TRUE(RowIsInSight(*node));
  }
  Press(KeyAction::PageDown);
  EXPECT_EQ(Focused(), b0);
  Press(KeyAction::PageUp);
  EXPECT_EQ(Focused(), a);

  Press(KeyAction::Left);
  // Only a closes, leaving a, b and b0. Opening it again gives all six, so a0 has kept its own
  // expanded state.
  EXPECT_EQ(RowsInAll(), 3);
  Press(KeyAction::Right);
  EXPECT_EQ(RowsInAll(), 6);
}

TEST_F(TreeTest, CollapsingAllReturnsToTheTopAndLeavesOneRowLit) {
  list->view().NotifySubtree(NotifyCode::Expand);
  Focus(*b);
  list->view().NotifySubtree(NotifyCode::Collapse);
  Settle();
  EXPECT_EQ(RowsInAll(), 2);
  EXPECT_EQ(list->content_view().GetY(), 0);
  // The return to the top must not light the first row while b has the focus.
  EXPECT_FALSE(a->IsFocused());
}

TEST_F(TreeTest, ClickTogglesAtTheLeftAndActsAtTheRight) {
  // The zone that toggles ends at x 120 and the one that acts begins at 378. Points one pixel to
  // either side fix both borders, and toggling reports nothing to the owner.
  Click({121, 110});
  EXPECT_FALSE(a->IsExpanded());
  Click({120, 110});
  EXPECT_TRUE(a->IsExpanded());
  Click({377, 110});
  EXPECT_EQ(TakeEvents(), Events{});

  Click({378, 110});
  Press(KeyAction::Enter);
  // A click at the right and Enter on the row must report the very same action.
  EXPECT_EQ(TakeEvents(), Events(2, {a, ControlEvent::Activate, kSecondaryAction}));
}

}  // namespace
}  // namespace test
