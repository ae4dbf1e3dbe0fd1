// Vertical lists of every size against their viewport: whatever the keys, the wheel or the pointer
// do, the content stays within its scroll range and the focused row stays where it can be seen.
#include <algorithm>

#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/containers/vertical_list_container.h"

namespace test {
namespace {

using namespace toolkit;

struct ListShape {
  size_t rows;
  int row_height;
  int spacing;
  int list_height;

  int content_height() const {
    return static_cast<int>(rows) * row_height + (static_cast<int>(rows) - 1) * spacing;
  }
  int range() const { return std::max(0, content_height() - list_height); }
  friend std::ostream& operator<<(std::ostream& out, const ListShape& shape) {
    return out << shape.rows << " rows of " << shape.row_height << ", spacing " << shape.spacing
               << ", list of " << shape.list_height;
  }
};

constexpr ListShape kShapes[] = {
    {2, 40, 0, 100},   // shorter than the list
    {2, 40, 10, 100},  // shorter, spaced
    {5, 20, 0, 100},   // exactly as tall
    {3, 40, 10, 140},  // exactly as tall, spaced
    {3, 34, 0, 101},   // one pixel more
    {10, 40, 0, 100},  // rows straddle the edges
    {8, 40, 10, 100},  // spaced
    {12, 30, 7, 150},  // spaced, rows and page out of step
    {25, 20, 0, 100},  // a page is five rows
    {3, 150, 0, 100},  // each row taller than the list
};

class ListRangeTest : public ControlsTest {
 protected:
  static constexpr int kListTop = 50;

  CVerticalListContainer& Build(const ListShape& shape) {
    list_ = &Add<CVerticalListContainer>(content(), {0, kListTop, 200, shape.list_height},
                                         {{Attr::ListSpacing, shape.spacing}});
    rows_ = AddButtons(*list_, shape.rows, 100, shape.row_height);
    Settle();
    return *list_;
  }
  int Scrolled() const { return -list_->content_view().GetY(); }
  size_t FocusedRow() const {
    const auto found = std::ranges::find(rows_, Focused());
    return static_cast<size_t>(found - rows_.begin());
  }
  // The focused row's top and bottom on the screen.
  std::pair<int, int> FocusedSpan() const {
    const CView& row = rows_.at(FocusedRow())->view();
    const int top = kListTop + row.GetY() - Scrolled();
    return {top, top + row.GetHeight()};
  }

  CVerticalListContainer* list_ = nullptr;
  std::vector<CButton*> rows_;
};

TEST_F(ListRangeTest, RowsStackWithTheirSpacing) {
  for (const ListShape& shape : kShapes) {
    SCOPED_TRACE(testing::PrintToString(shape));
    CVerticalListContainer& list = Build(shape);
    EXPECT_EQ(list.content_view().GetHeight(), shape.content_height());
    for (size_t i = 0; i < rows_.size(); ++i) {
      EXPECT_EQ(rows_[i]->view().GetY(), static_cast<int>(i) * (shape.row_height + shape.spacing));
    }
    list.view().RemoveFromParent();
  }
}

// Each key checked against what the list must show afterwards.
TEST_F(ListRangeTest, KeysMoveTheFocusAndNeverLeaveTheRange) {
  using enum KeyAction;
  const KeyAction keys[] = {Down,   Down,     Down, PageDown, PageDown, PageDown, PageDown, Up,
                            PageUp, PageUp,   Up,   Up,       End,      Down,     Up,       Home,
                            Up,     PageDown, End,  PageUp,   Home,     Down};
  for (const ListShape& shape : kShapes) {
    SCOPED_TRACE(testing::PrintToString(shape));
    CVerticalListContainer& list = Build(shape);
    const size_t last = shape.rows - 1;
    Focus(*rows_[0]);
    for (size_t k = 0; k < std::size(keys); ++k) {
      const KeyAction key = keys[k];
      SCOPED_TRACE("key " + std::to_string(k));
      const size_t before = FocusedRow();
      const int scrolled_before = Scrolled();
      Navigate(key);
      ASSERT_LT(FocusedRow(), rows_.size()) << "the focus left the list";
      EXPECT_GE(Scrolled(), 0);
      EXPECT_LE(Scrolled(), shape.range());
      const auto [top, bottom] = FocusedSpan();
      const int list_bottom = kListTop + shape.list_height;
      switch (key) {
        case Up:
          EXPECT_EQ(FocusedRow(), before == 0 ? 0 : before - 1);
          if (before == 0) EXPECT_EQ(Scrolled(), 0);
          break;
        case Down:
          EXPECT_EQ(FocusedRow(), before == last ? last : before + 1);
          if (before == last) EXPECT_EQ(Scrolled(), shape.range());
          break;
        case Home:
          EXPECT_EQ(FocusedRow(), 0u);
          EXPECT_EQ(Scrolled(), 0);
          break;
        case End:
          EXPECT_EQ(FocusedRow(), last);
          EXPECT_EQ(Scrolled(), shape.range());
          break;
        case PageUp:
        case PageDown:
          if (shape.range() == 0) {
            EXPECT_EQ(Scrolled(), 0);
            EXPECT_EQ(FocusedRow(), before) << "a list that does not scroll has no pages";
          } else if (Scrolled() == scrolled_before) {
            EXPECT_EQ(FocusedRow(), before);
          } else if (FocusedRow() != before) {
            EXPECT_GT(top, kListTop);
            EXPECT_LT(top, list_bottom);
          }
          // A row taller than the list that starts at its edge makes no page (its page is the
          // distance to that row).
          if (shape.row_height >= shape.list_height) break;
          if (key == PageDown && scrolled_before < shape.range()) {
            EXPECT_GT(Scrolled(), scrolled_before) << "a page was left below";
          }
          if (key == PageUp && scrolled_before > 0) {
            EXPECT_LT(Scrolled(), scrolled_before) << "a page was left above";
          }
          break;
        default: break;
      }
      if (key == Up || key == Down || key == Home || key == End) {
        // The row that got the focus is on the screen, whole when it fits.
        if (shape.row_height <= shape.list_height) {
          EXPECT_GE(top, kListTop);
          EXPECT_LE(bottom, list_bottom);
        } else {
          EXPECT_LT(top, list_bottom);
          EXPECT_GT(bottom, kListTop);
        }
      }
    }
    list.view().RemoveFromParent();
  }
}

// The wheel walks the rows as the arrow keys do.
TEST_F(ListRangeTest, TheWheelStepsTheFocusLikeTheArrows) {
  const ListShape shape{10, 40, 10, 100};
  Build(shape);
  Focus(*rows_[0]);
  const struct {
    int steps;
    size_t row;
    int scrolled;
  } turns[] = {{3, 3, 100}, {20, 9, shape.range()}, {-2, 7, 340}, {-20, 0, 0}};
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.steps);
    Wheel(turn.steps);
    FinishAnimations();
    EXPECT_EQ(FocusedRow(), turn.row);
    EXPECT_GE(Scrolled(), 0);
    EXPECT_LE(Scrolled(), shape.range());
    const auto [top, bottom] = FocusedSpan();
    EXPECT_GE(top, kListTop);
    EXPECT_LE(bottom, kListTop + shape.list_height);
  }
}

// A drag or a fling as far as it goes ends at one end of the range, and only a list that is taller
// than its viewport moves at all.
TEST_F(ListRangeTest, DragAndFlingStopAtTheEnds) {
  for (const ListShape& shape : kShapes) {
    SCOPED_TRACE(testing::PrintToString(shape));
    CVerticalListContainer& list = Build(shape);
    const int bottom = kListTop + shape.list_height;
    const int x = 150;  // beside the rows, on the list

    Drag({x, bottom - 2}, {x, 0});
    EXPECT_EQ(Scrolled(), std::min(shape.range(), bottom - 2)) << "drag up";
    Drag({x, kListTop + 2}, {x, 760});
    EXPECT_EQ(Scrolled(), 0) << "drag down";

    Drag({x, bottom - 2}, {x, kListTop + 2}, 8);
    FinishAnimations();
    EXPECT_GE(Scrolled(), 0);
    EXPECT_LE(Scrolled(), shape.range()) << "fling up";
    if (shape.range() > 0) EXPECT_GT(Scrolled(), 0);
    Drag({x, kListTop + 2}, {x, bottom - 2}, 8);
    FinishAnimations();
    EXPECT_EQ(Scrolled(), 0) << "fling down";
    list.view().RemoveFromParent();
  }
}

}  // namespace
}  // namespace test
