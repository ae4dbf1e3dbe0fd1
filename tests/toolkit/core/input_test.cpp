// The pointer dispatcher's clicks and the focus manager's order, as views see them.
#include <algorithm>

#include "tests/toolkit/core/probe.h"
#include "tests/toolkit/support/fake_pointer.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/input/pointer_device.h"
#include "toolkit/core/loop/application.h"

namespace toolkit {
namespace {

class InputTest : public ProbeTest {
 protected:
  // The events of a press and a release, without the hovering around them.
  Log PressAndButtonEvents() {
    Log events = TakeLog();
    std::erase_if(events, [](const std::string& event) {
      return event.ends_with(" enter") || event.ends_with(" leave");
    });
    return events;
  }

  static Probe& Focusable(Probe& probe, bool enabled = true) {
    GetApplication().BroadcastAddFocusable(&probe.view(), enabled);
    return probe;
  }
};

// A held button must not read as let go, nor the pointer as gone to the corner, while the device
// does not answer.
TEST(PointerDeviceTest, ADeviceThatDoesNotAnswerReportsNothing) {
  test::FakePointer pointer;
  pointer.x = 40;
  pointer.y = 50;
  pointer.state = PointerState::LeftDown;
  CPointerDevice device{pointer};
  pointer.x = 60;
  EXPECT_EQ(device.PollPointerDevice(), (PointerRecord{60, 50, PointerState::LeftDown}));
  pointer.answer = Status::DeviceError;
  EXPECT_EQ(device.PollPointerDevice(), std::nullopt);
  pointer.answer = Status::Success;
  EXPECT_EQ(device.PollPointerDevice(), std::nullopt);
  pointer.state = PointerState::None;
  EXPECT_EQ(device.PollPointerDevice(), (PointerRecord{60, 50, PointerState::None}));
}

TEST_F(InputTest, AClickIsAPressAndAReleaseCloseByWithNoMoveBetween) {
  AddProbe(content(), "a", {100, 100, 300, 300});
  const gfx::IntPoint press{200, 200};
  const struct {
    const char* name;
    gfx::IntPoint release;
    bool moved_between;
    bool clicks;
  } cases[] = {
      {"at the press", {200, 200}, false, true},
      {"20 right and 20 below", {220, 220}, false, true},
      {"20 left and 20 above", {180, 180}, false, true},
      {"21 right", {221, 200}, false, false},
      {"21 above", {200, 179}, false, false},
      {"after a move, at the press", {200, 200}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MovePointer({150, 150});
    TakeLog();
    Report(press, PointerState::LeftDown);
    if (c.moved_between) Report({press.x + 1, press.y}, PointerState::LeftDown);
    Report(c.release, PointerState::None);
    Log expected{"a down"};
    if (c.moved_between) expected.push_back("a drag");
    expected.push_back("a up");
    if (c.clicks) expected.push_back("a click");
    EXPECT_EQ(PressAndButtonEvents(), expected);
  }
}

TEST_F(InputTest, AClickElsewhereTellsTheFocusedViewAndMovesTheFocusBeforeTheClick) {
  Probe& first = Focusable(AddProbe(content(), "first", {100, 100, 200, 200}));
  Focusable(AddProbe(content(), "second", {300, 100, 400, 200}));
  GetFocusManager().SetFocus(&first.view());
  Click({350, 150});
  EXPECT_EQ(PressAndButtonEvents(),
            (Log{"first gained", "second down", "first elsewhere", "second up", "first lost",
                 "second gained", "second click"}));

  // The background takes a press too, and so the focused view hears of it.
  Click({700, 600});
  EXPECT_EQ(PressAndButtonEvents(), Log{"second elsewhere"});
}

TEST_F(InputTest, HoverIsReportedOnEveryMoveAndLeavingOnce) {
  AddProbe(content(), "a", {100, 100, 200, 200});
  MovePointer({120, 120});
  MovePointer({130, 130});
  MovePointer({500, 500});
  MovePointer({510, 510});
  EXPECT_EQ(TakeLog(), (Log{"a enter", "a enter", "a leave"}));
}

TEST_F(InputTest, KeysGoToTheFocusedViewOrTheNextOneAndThenUpItsAncestors) {
  Probe& outer = AddProbe(content(), "outer", {0, 0, 600, 400});
  Probe& passing = Focusable(AddProbe(outer.view(), "passing", {10, 10, 110, 60}));
  Probe& next = Focusable(AddProbe(outer.view(), "next", {10, 100, 110, 150}));
  GetFocusManager().SetFocus(&passing.view());
  TakeLog();

  Press(KeyAction::Enter);
  EXPECT_EQ(TakeLog(), (Log{"passing key", "outer key"}));

  passing.view().SetPassKeysToNext(true);
  Press(KeyAction::Enter);
  EXPECT_EQ(TakeLog(), (Log{"next key", "outer key"}));

  next.consumes_keys = true;
  Press(KeyAction::Enter);
  EXPECT_EQ(TakeLog(), Log{"next key"});
}

TEST_F(InputTest, OnlyEnabledViewsInTheOrderTakeTheFocusOrAreFound) {
  CFocusManager& focus = GetFocusManager();
  Probe& a = Focusable(AddProbe(content(), "a"));
  Probe& b = Focusable(AddProbe(content(), "b"), /*enabled=*/false);
  Probe& c = Focusable(AddProbe(content(), "c"));
  Probe& outside = AddProbe(content(), "outside");

  focus.FocusFirst();
  EXPECT_EQ(focus.Query(FocusQuery::Focused), &a.view());
  EXPECT_EQ(focus.Query(FocusQuery::Next), &c.view());
  EXPECT_EQ(focus.Query(FocusQuery::Previous), nullptr);
  EXPECT_EQ(focus.Query(FocusQuery::First), &a.view());
  EXPECT_EQ(focus.Query(FocusQuery::Last), &c.view());
  EXPECT_EQ(focus.Query(FocusQuery::LastEnabled), &c.view());

  // Adding a view again changes only whether it is enabled; it keeps its place.
  focus.AddFocusable(&a.view(), false);
  EXPECT_EQ(focus.Query(FocusQuery::First), &a.view());
  EXPECT_EQ(focus.Query(FocusQuery::FirstEnabled), &c.view());
  focus.AddFocusable(&a.view(), true);
  TakeLog();

  focus.SetFocus(&b.view());
  focus.SetFocus(&outside.view());
  EXPECT_EQ(TakeLog(), Log{});
  focus.SetFocus(&a.view());
  EXPECT_EQ(TakeLog(), (Log{"a lost", "a gained"}));

  focus.SetFocus(&c.view());
  EXPECT_EQ(focus.Query(FocusQuery::Next), nullptr);
  EXPECT_EQ(focus.Query(FocusQuery::Previous), &a.view());
  focus.KillFocus(&a.view());
  EXPECT_EQ(focus.Query(FocusQuery::Focused), &c.view());
  focus.KillFocus(&c.view());
  EXPECT_EQ(focus.Query(FocusQuery::Focused), nullptr);
  EXPECT_EQ(focus.Query(FocusQuery::Next), nullptr);
}

TEST_F(InputTest, RunsOfViewsAreInsertedReorderedAndRemovedInPlace) {
  CFocusManager& focus = GetFocusManager();
  Probe& head = Focusable(AddProbe(content(), "head"));
  Probe& tail = Focusable(AddProbe(content(), "tail"));
  Probe& x = AddProbe(content(), "x");
  Probe& y = AddProbe(content(), "y");
  const auto name_of = [&](const CView* view) -> std::string {
    for (const Probe* probe : {&head, &tail, &x, &y}) {
      if (&probe->view() == view) return probe->name();
    }
    return "?";
  };
  // Walks the order by moving the focus along it.
  const auto order = [&] {
    std::vector<std::string> names;
    for (CView* view = focus.Query(FocusQuery::First); view; view = focus.Query(FocusQuery::Next)) {
      names.push_back(name_of(view));
      focus.SetFocus(view);
    }
    return names;
  };

  CView* const run[] = {&x.view(), &y.view()};
  focus.InsertRunAfter(&head.view(), run);
  EXPECT_EQ(order(), (std::vector<std::string>{"head", "x", "y", "tail"}));

  CView* const turned[] = {&y.view(), &x.view()};
  focus.ReorderRun(turned);
  EXPECT_EQ(order(), (std::vector<std::string>{"head", "y", "x", "tail"}));

  focus.SetFocus(&head.view());
  focus.RemoveRun(&head.view(), turned);
  EXPECT_EQ(order(), (std::vector<std::string>{"head", "tail"}));

  // A run after a view that is not in the order goes nowhere.
  focus.InsertRunAfter(&x.view(), run);
  EXPECT_EQ(order(), (std::vector<std::string>{"head", "tail"}));
}

}  // namespace
}  // namespace toolkit
