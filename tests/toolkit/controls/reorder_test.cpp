/*
 * Drags items of reorderable lists and flow containers with a simulated pointer and checks their
 * positions, the order reported at the drop and the focus order left behind. AddColumn builds a
 * list and keeps its buttons in items, in the order of creation, so an index means the same button
 * however often it has moved. DragItem then grabs a button at its present middle, drops it and
 * returns the reported ids. SetData must come after the buttons exist, since the ids are matched
 * to them.
 */
#include <algorithm>
#include <numeric>
#include <random>

#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/containers/flow_container.h"
#include "toolkit/controls/containers/page_container.h"
#include "toolkit/controls/containers/reorder_list_container.h"

namespace test {
namespace {

using namespace toolkit;

// Next is asked from the focused view, so the walk has to move the focus along and leaves it on
// the last view. The cast requires that the focusable views belong to buttons.
std::vector<CButton*> FocusOrder() {
  std::vector<CButton*> order;
  CFocusManager& focus = GetFocusManager();
  for (CView* view = focus.Query(FocusQuery::First); view; view = focus.Query(FocusQuery::Next)) {
    focus.SetFocus(view);
    order.push_back(static_cast<CButton*>(CControlBase::Of(view)));
  }
  return order;
}

class ReorderListTest : public ControlsTest {
 protected:
  // A column at (100, 0) whose items start at 5 and lie 10 apart.
  CReorderListContainer& AddColumn(size_t count, IdList ids, int item_height = 40) {
    auto& list = Add<CReorderListContainer>(content(), {100, 0, 200, 760},
                                            {{Attr::Orientation, Orientation::Vertical},
                                             {Attr::ListOffset, 5},
                                             {Attr::ListSpacing, 10}});
    items = AddButtons(list, count, 100, item_height);
    list.SetData(std::move(ids));
    Settle();
    return list;
  }

  // The order that the drop reports.
  IdList DragItem(size_t index, gfx::IntPoint by, int steps = 4) {
    const gfx::IntPoint from = CenterOf(items[index]->view());
    Drag(from, {from.x + by.x, from.y + by.y}, steps);
    const Events events = TakeActivations();
    // An ASSERT cannot be used in a function that returns a value, so a missing event is recorded
    // here and answered with an empty list below.
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? IdList{} : events[0].order;
  }

  // Follows items, not the order on screen: {55, 5, 105} means that the first button created now
  // lies second.
  std::vector<int> Tops() const {
    std::vector<int> tops;
    for (const CButton* item : items) tops.push_back(item->view().GetY());
    return tops;
  }

  std::vector<CButton*> items;
};

TEST_F(ReorderListTest, ItemSwapsWhenItReachesItsNeighboursMiddle) {
  auto& list = AddColumn(3, {7, 0, 9});
  EXPECT_EQ(Tops(), (std::vector{5, 55, 105}));
  EXPECT_EQ(list.content_view().GetHeight(), 150);

  // Item 0 spans 5 to 45 and its neighbour 55 to 95, with the middle at 75. Moved by 29 its lower
  // edge reaches 74, so nothing swaps and it returns. The sideways part of the drag is ignored.
  EXPECT_EQ(DragItem(0, {60, 29}), (IdList{7, 0, 9}));
  EXPECT_EQ(Tops(), (std::vector{5, 55, 105}));
  EXPECT_EQ(items[0]->view().GetX(), 0);

  MovePointer({150, 25});
  PressLeft();
  MovePointer({190, 55});
  // Moved by 30 the lower edge touches 75: the neighbour jumps to 5 at once, while the dragged
  // item stays under the pointer at 35 until it is released.
  EXPECT_EQ(Tops(), (std::vector{35, 5, 105}));
  EXPECT_EQ(items[0]->view().GetX(), 0);
  ReleaseLeft();
  EXPECT_EQ(Tops(), (std::vector{55, 5, 105}));
  EXPECT_EQ(TakeActivations().at(0).order, (IdList{0, 7, 9}));
  EXPECT_EQ(FocusOrder(), (std::vector{items[1], items[0], items[2]}));

  // One jump, far beyond the list's start.
  EXPECT_EQ(DragItem(2, {0, -125}, 1), (IdList{9, 0, 7}));
}

TEST_F(ReorderListTest, OnlyTheShownEntriesTradePlaces) {
  auto& list = AddColumn(3, {});
  const uint16_t shown[] = {4, 2, 8};
  // The items show 4, 2 and 8, while 0, 0xFFFF and 5 in the bound order have no item.
  for (size_t i = 0; i < items.size(); ++i) items[i]->SetItemId(shown[i]);
  const IdList bound{0, 4, 0xFFFF, 2, 8, 5};
  list.SetData(bound);
  // The items now read 2, 8, 4 and refill the slots 1, 3 and 4 that shown ids held; the other
  // entries keep their places.
  EXPECT_EQ(DragItem(0, {0, 100}), (IdList{0, 2, 0xFFFF, 8, 4, 5}));

  // A refresh with the order that is still stored does not hand the ids out anew.
  list.SetData(bound);
  EXPECT_EQ(DragItem(2, {0, -50}), (IdList{0, 8, 0xFFFF, 2, 4, 5}));
}

TEST_F(ReorderListTest, ListOfAnyLengthAlwaysReportsWhatItShows) {
  std::mt19937 random{1};
  for (const size_t count : {2, 11, 24}) {
    SCOPED_TRACE(count);
    IdList ids(count);
    // Each id equals the index of its button, so a reported order can be used directly to index
    // items.
    std::iota(ids.begin(), ids.end(), 0);
    auto& list = AddColumn(ids.size(), ids, 20);
    // One item of another height, dragged first, makes the swap distances unequal. Even 24 items
    // end at 5 + 23 * 20 + 45 + 23 * 10 = 740, inside the list's 760, so no item has to be
    // scrolled to before it is grabbed.
    items[count / 2]->view().SetHeight(45);
    for (int drag = 0; drag < 12; ++drag) {
      const size_t index = drag == 0 ? count / 2 : random() % items.size();
      const int to_y = static_cast<int>(random() % 768);
      const IdList order =
          DragItem(index, {0, to_y - CenterOf(items[index]->view()).y}, 1 + drag % 4);
      // Must stop the test on failure, because the ids are used as indexes right below.
      ASSERT_TRUE(std::is_permutation(order.begin(), order.end(), ids.begin(), ids.end()));
      int top = 5;
      std::vector<CButton*> in_order;
      for (const uint16_t id : order) {
        ASSERT_EQ(items[id]->view().GetY(), top);
        top += items[id]->view().GetHeight() + 10;
        in_order.push_back(items[id]);
      }
      EXPECT_EQ(FocusOrder(), in_order);
    }
    list.view().RemoveFromParent();
  }
}

TEST_F(ReorderListTest, ItemRemovedWhileDraggedLeavesTheRestInOrder) {
  AddColumn(3, {1, 2, 3});
  MovePointer({150, 25});
  PressLeft();
  MovePointer({150, 75});
  items[0]->view().RemoveFromParent();
  // The button has gone with its view, so its pointer must leave items before Tops or DragItem use
  // it.
  items.erase(items.begin());
  MovePointer({150, 95});
  ReleaseLeft();
  TakeEvents();
  EXPECT_EQ(Tops(), (std::vector{5, 55}));
  // Id 1 has lost its item but keeps its slot at the front; 2 and 3 trade places behind it.
  EXPECT_EQ(DragItem(0, {0, 50}), (IdList{1, 3, 2}));
}

TEST_F(ReorderListTest, RowIsDraggedSidewaysAndItsKeysScrollThenLeadOut) {
  auto& page = Add<CPageContainer>(content(), {0, 0, 800, 600});
  auto& list = Add<CReorderListContainer>(page.view(), {0, 100, 250, 40},
                                          {{Attr::Orientation, Orientation::Horizontal}});
  items = AddButtons(list, 3);
  CButton* after = AddButtons(page, 1)[0];
  list.SetData(IdList{1, 2, 3});
  Settle();
  EXPECT_EQ(DragItem(0, {50, 10}), (IdList{2, 1, 3}));

  Focus(*items[0]);
  Navigate(KeyAction::Right);
  // After the drag the row reads 1, 0, 2, so Right from button 0 leads to button 2.
  EXPECT_EQ(Focused(), items[2]);
  // Three buttons of 100 need 300 in a list of 250, hence the shift of -50. The next Right finds
  // no further item and leaves the list.
  EXPECT_EQ(list.content_view().GetX(), -50);
  Navigate(KeyAction::Right);
  EXPECT_EQ(Focused(), after);
  list.Relayout();
  EXPECT_EQ(list.content_view().GetX(), 0);
}

using FlowTest = ControlsTest;

TEST_F(FlowTest, WrapsItsChildrenAndLetsThemSwapWithinARow) {
  auto& flow = Add<CFlowContainer>(
      content(), {100, 100, 260, 200},
      {{Attr::LayoutLeft, 10}, {Attr::ColumnSpacing, 10}, {Attr::RowSpacing, 5}});
  const auto tiles = AddButtons(flow, 3);
  const auto place = [&](size_t i) {
    return gfx::IntPoint{tiles[i]->view().GetX(), tiles[i]->view().GetY()};
  };
  EXPECT_EQ(place(1), (gfx::IntPoint{120, 0}));
  // The second tile starts at 10 + 100 + 10 = 120. A third in that row would end at 330, beyond
  // the width of 260, so it wraps to the left margin, 40 + 5 = 45 down.
  EXPECT_EQ(place(2), (gfx::IntPoint{10, 45}));

  MovePointer({150, 120});
  PressLeft();
  MovePointer({20, 150});
  // The tile was grabbed 40 from its left edge, which would put it at -120; it stops at the left
  // margin of 10 while its vertical position follows the pointer.
  EXPECT_EQ(place(0), (gfx::IntPoint{10, 30}));
  MovePointer({500, 150});
  ReleaseLeft();
  EXPECT_EQ(place(0), (gfx::IntPoint{120, 0}));
  EXPECT_EQ(place(1), (gfx::IntPoint{10, 0}));
  EXPECT_EQ(place(2), (gfx::IntPoint{10, 45}));
  EXPECT_EQ(FocusOrder(), (std::vector{tiles[1], tiles[2], tiles[0]}));

  // FocusOrder left the focus on tile 0, the last in the focus order, so Left leads to tile 2.
  Press(KeyAction::Left);
  EXPECT_EQ(Focused(), tiles[2]);
  Press(KeyAction::Home);
  EXPECT_EQ(Focused(), tiles[1]);
}

}  // namespace
}  // namespace test
