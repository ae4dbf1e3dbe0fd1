// The view tree's own rules: alignment, fitting, hit testing, listeners and what gives a view a
// bitmap.
#include <algorithm>
#include <optional>
#include <vector>

#include "tests/toolkit/core/probe.h"
#include "toolkit/controls/layouts/grid_layout.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/view/layout_manager.h"

namespace toolkit {
namespace {

using ViewTest = ProbeTest;

// Margins count at the edge a view is aligned to, not when it is centred. The centre is (101 - 50)
// / 2 = 25 and (61 - 20) / 2 = 20, both rounded down; the right edge gives 101 - 50 - 4 = 47 and
// the bottom 61 - 20 - 3 = 38.
TEST_F(ViewTest, AlignmentPlacesAViewInItsParentAndFollowsItsSize) {
  CView& parent = AddView(content(), gfx::IntRect::FromXywh(0, 0, 101, 61));
  CView& child = AddView(parent, gfx::IntRect::FromXywh(7, 9, 50, 20));
  child.SetMarginX(4);
  child.SetMarginY(3);

  const struct {
    Alignment horizontal, vertical;
    int x, y;
  } cases[] = {
      {Alignment::Center, Alignment::Center, 25, 20},
      {Alignment::Start, Alignment::End, 4, 38},
      {Alignment::End, Alignment::Start, 47, 3},
      {Alignment::None, Alignment::None, 47, 3},
  };
  // The cases share one child, so their order matters: None leaves it at 47, 3, where the case
  // before put it.
  for (const auto& c : cases) {
    child.SetHAlign(c.horizontal);
    child.SetVAlign(c.vertical);
    EXPECT_EQ(std::pair(child.GetX(), child.GetY()), std::pair(c.x, c.y));
  }
  child.SetHAlign(Alignment::End);
  child.SetWidth(21);
  // The new width alone moves the child, to 101 - 21 - 4 = 76, which keeps its right margin.
  EXPECT_EQ(child.GetX(), 76);
}

// The reach is the farthest right and bottom edge: far ends at 100 + 60 = 160 and 200 + 50 = 250.
// Both extras go to the width, 160 + 3 + 4 = 167, and none to the height.
TEST_F(ViewTest, AFittingViewTakesTheReachOfItsVisibleChildren) {
  CView& parent = AddView(content(), gfx::IntRect::FromXywh(0, 0, 500, 500));
  parent.SetFitBoth(true);
  parent.SetFitExtra1(3);
  parent.SetFitExtra2(4);
  CView& near = AddView(parent, gfx::IntRect::FromXywh(10, 10, 40, 30));
  CView& far = AddView(parent, gfx::IntRect::FromXywh(100, 200, 60, 50));
  EXPECT_EQ(std::pair(parent.GetWidth(), parent.GetHeight()), std::pair(167, 250));

  far.SetVisible(false);
  // With near alone the reach is 50 by 40, which makes 57 by 40; with no visible child the extras
  // are all that remains.
  parent.FitToChildren();
  EXPECT_EQ(std::pair(parent.GetWidth(), parent.GetHeight()), std::pair(57, 40));
  near.SetVisible(false);
  parent.FitToChildren();
  EXPECT_EQ(std::pair(parent.GetWidth(), parent.GetHeight()), std::pair(7, 0));
}

// Stacks the children from the top, and counts its passes.
class CountingLayout final : public CLayoutManager {
 public:
  void Layout(CView& view) override {
    ++passes;
    int top = 0;
    for (CView& child : view.Children()) {
      child.SetY(top);
      top += child.GetHeight();
    }
  }
  int passes = 0;
};

// Builds the same list with and without holds. Heights of 20, 30 and 45 stack at 0, 20 and 50 and
// reach 95 either way, but the held list must get there in fewer passes.
TEST_F(ViewTest, AHeldViewPlacesAndFitsItsChildrenOnceItsLastHoldEnds) {
  struct Result {
    std::vector<int> tops;
    int height, passes;
  };
  // Rows are added and one of them grows, as a page's rows are made and filled.
  const auto build = [](bool held) {
    CView& list = AddView(content(), gfx::IntRect::FromXywh(0, 0, 200, 0));
    list.SetFitHeight(true);
    const Ref<CountingLayout> layout = MakeRef<CountingLayout>();
    list.SetLayout(layout);
    // Passes run while the layout was being attached are left out of the comparison.
    layout->passes = 0;
    {
      // A hold given null holds nothing, so both builds run the same code.
      const LayoutHold outer{held ? &list : nullptr};
      {
        // Holds the same list a second time and ends first; the height checked after it must still
        // be 0, because the outer hold remains.
        const LayoutHold inner{held ? &list : nullptr};
        for (const int height : {20, 30, 40}) {
          AddView(list, gfx::IntRect::FromXywh(0, 0, 200, height));
        }
        list.GetLastChild()->SetHeight(45);
      }
      if (held) EXPECT_EQ(list.GetHeight(), 0) << "fitted before the last hold ended";
    }
    Result result{{}, list.GetHeight(), layout->passes};
    for (const CView& row : list.Children()) result.tops.push_back(row.GetY());
    list.RemoveFromParent();
    return result;
  };
  const Result free = build(false);
  const Result held = build(true);
  EXPECT_EQ(held.tops, (std::vector{0, 20, 50}));
  EXPECT_EQ(held.tops, free.tops);
  EXPECT_EQ(held.height, 95);
  EXPECT_EQ(held.height, free.height);
  EXPECT_LT(held.passes, free.passes);
}

// What follows a held view, as a row follows its content's height, hears of it as the hold ends:
// while the containers above may still be held, and once.
TEST_F(ViewTest, AHeldViewsListenersHearOfItWhenItsHoldEnds) {
  CView& outer = AddView(content(), gfx::IntRect::FromXywh(0, 0, 200, 0));
  CView& inner = AddView(outer, gfx::IntRect::FromXywh(0, 0, 200, 0));
  inner.SetFitHeight(true);
  std::vector<int> heard;
  inner.AddListener(ViewChange::Height, [&] { heard.push_back(inner.GetHeight()); });
  {
    const LayoutHold outer_hold{&outer};
    {
      const LayoutHold inner_hold{&inner};
      AddView(inner, gfx::IntRect::FromXywh(0, 0, 200, 30));
      EXPECT_EQ(heard, std::vector<int>{});
    }
    // The outer hold is still in force and the pending listeners have not been run, so the
    // callback ran as the inner hold ended.
    EXPECT_EQ(heard, std::vector{30});
  }
  GetListenerList().RunPending();
  EXPECT_EQ(heard, std::vector{30});
  outer.RemoveFromParent();
}

// In content coordinates the label covers x 110 to 160 and y 110 to 130, inside the button, and
// the other child x 350 to 400 and y 100 to 150, past the button's right edge at 300. So 115, 115
// tests a child over its parent and 370, 120 a child beyond it.
TEST_F(ViewTest, TheDeepestHitTestableViewIsHitAndOnlyClippingKeepsChildrenInside) {
  Probe& button = AddProbe(content(), "button", {100, 100, 300, 200});
  CView& label = AddView(button.view(), gfx::IntRect::FromXywh(10, 10, 50, 20));
  CView& outside = AddView(button.view(), gfx::IntRect::FromXywh(250, 0, 50, 50));
  outside.SetHitTestable(true);
  CView& root = content();

  EXPECT_EQ(root.HitTest(115, 115, HitMode::HitTestable), &button.view());
  EXPECT_EQ(root.HitTest(115, 115, HitMode::Any), &label);
  EXPECT_EQ(root.HitTest(370, 120, HitMode::HitTestable), &outside);
  button.view().SetClipChildren(true);
  EXPECT_EQ(root.HitTest(370, 120, HitMode::HitTestable), &root);
  button.view().SetVisible(false);
  EXPECT_EQ(root.HitTest(115, 115, HitMode::HitTestable), &root);
}

// Children added and resized under a hold end where the layout puts them one change at a time;
// the layout runs when the outermost hold ends, not before.
TEST_F(ViewTest, HeldChildChangesEndLaidOutAsTheyWouldBeOneByOne) {
  const auto lay_out = [&](bool batched, bool nested) {
    CView& grid = AddView(content(), gfx::IntRect::FromSize(100, 50));
    grid.SetLayout(MakeRef<CGridLayout>());
    std::vector<CView*> children;
    {
      std::optional<LayoutHold> outer;
      if (batched) outer.emplace(&grid);
      for (int i = 0; i < 3; ++i) {
        // The children start at 90, 40, unlike any expected place, so an x that is still 90 shows
        // that no layout has moved them.
        children.push_back(&AddView(grid, gfx::IntRect::FromXywh(90, 40, 40, 10)));
        grid.NotifyChildAdded(*children.back());
      }
      {
        std::optional<LayoutHold> inner;
        if (nested) inner.emplace(&grid);
        children[1]->SetWidth(30);
        children[2]->SetHeight(20);
      }
      if (batched) EXPECT_EQ(children[2]->GetX(), 90) << "laid out before the hold ended";
    }
    std::vector<gfx::IntPoint> places;
    for (const CView* child : children) places.push_back({child->GetX(), child->GetY()});
    grid.RemoveFromParent();
    return places;
  };
  // The widths end as 40, 30 and 40. The second child runs from 40 to 70; the third would reach
  // 110 in a grid 100 wide, so it starts a new row at 10, below the first row's height.
  const std::vector<gfx::IntPoint> expected = {{0, 0}, {40, 0}, {0, 10}};
  EXPECT_EQ(lay_out(false, false), expected);
  EXPECT_EQ(lay_out(true, false), expected);
  EXPECT_EQ(lay_out(true, true), expected);
}

TEST_F(ViewTest, ListenersArePostedForTheChangesTheyAskedFor) {
  CView& view = AddView(content(), gfx::IntRect::FromXywh(0, 0, 10, 10));
  std::vector<std::string> heard;
  const auto listen = [&](ViewChange changes, const std::string& name) -> CListener& {
    // The name is copied because the string passed in is a temporary, gone by the time the
    // listener runs.
    return view.AddListener(changes, [&heard, name] { heard.push_back(name); });
  };
  CListener& width = listen(ViewChange::Width, "width");
  listen(ViewChange::X, "x");
  listen(ViewChange::Changed, "changed");
  const auto run = [&] {
    GetListenerList().RunPending();
    // Sorting keeps the order in which listeners run out of the test, and the exchange empties the
    // list for the next step.
    std::ranges::sort(heard);
    return std::exchange(heard, {});
  };

  view.SetX(0);  // The same value still counts.
  EXPECT_EQ(run(), std::vector<std::string>{"x"});
  view.SetWidth(20);
  EXPECT_EQ(run(), (std::vector<std::string>{"changed", "width"}));
  view.BringToFront();
  EXPECT_EQ(run(), (std::vector<std::string>{"changed", "x"}));

  view.RemoveListener(width);
  view.SetWidth(30);
  view.SetX(5);
  // Here "changed" comes from the new width, since setting x alone gave just "x" above.
  EXPECT_EQ(run(), (std::vector<std::string>{"changed", "x"}));
}

// Each setter runs twice on a view of its own: first without content, to see whether it gives any,
// then with content switched on, which it must leave on. A background of 0 gives content too, so
// the call decides and not the colour.
TEST_F(ViewTest, ColoursAndFrameFlagsGiveAViewContentButNeverTakeItAway) {
  using Setter = void (*)(CView&);
  const struct {
    const char* name;
    Setter set;
    bool content;
  } cases[] = {
      {"a background of 0", [](CView& view) { view.SetBackgroundColor(0); }, true},
      {"a foreground", [](CView& view) { view.SetForegroundColor(gfx::kWhite); }, true},
      {"glow on", [](CView& view) { view.SetGlow(true); }, true},
      {"glow off", [](CView& view) { view.SetGlow(false); }, false},
      {"no frame border", [](CView& view) { view.SetFrameBorder(false); }, false},
      {"no frame fill", [](CView& view) { view.SetFrameFill(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CView& view = CView::Create(content());
    ASSERT_FALSE(view.HasContent());
    c.set(view);
    EXPECT_EQ(view.HasContent(), c.content);
    view.SetHasContent(true);
    c.set(view);
    EXPECT_TRUE(view.HasContent());
  }
}

}  // namespace
}  // namespace toolkit
