#include "platform/format.h"
#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/choice/combo_box.h"
#include "toolkit/controls/choice/option_item.h"
#include "toolkit/controls/choice/option_list.h"
#include "toolkit/controls/containers/page_container.h"
#include "toolkit/controls/containers/vertical_list_container.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/loop/application.h"

namespace test {
namespace {

using namespace toolkit;
using enum ControlEvent;

constexpr int kRowHeight = 22;

OptionTable Numbered(size_t count) {
  OptionTable table;
  while (table.options.size() < count) {
    table.options.push_back(Format(u"Option %d", table.options.size()));
  }
  return table;
}

template <typename T>
T& Fill(T& control, OptionTable table, size_t chosen = 0) {
  control.SetOptionTable(std::move(table));
  control.SetValueKind(ValueKind::Option);
  control.SetData(chosen);
  return control;
}

// The rows that look highlighted.
std::vector<size_t> LitRows(const COptionList& list) {
  std::vector<size_t> lit;
  for (size_t i = 0; i < list.row_count(); ++i) {
    if (list.row(i).IsFocused()) lit.push_back(i);
  }
  return lit;
}

bool ShowsRow(const COptionList& list, size_t index) {
  return list.view().GetBounds().Contains(list.row(index).view().GetBounds());
}

class OptionListTest : public ControlsTest {
 protected:
  COptionList& AddList(OptionTable table, size_t chosen = 0, Style style = {}) {
    auto& list =
        Fill(Add<COptionList>(content(), {100, 100, 300, 100}, style), std::move(table), chosen);
    Focus(Focusable(list));
    return list;
  }
};

TEST_F(OptionListTest, KeysMoveTheHighlightAndKeepItInSight) {
  COptionList& list = AddList(Numbered(25));
  EXPECT_EQ(list.view().GetHeight(), 10 * kRowHeight + 8);
  const std::pair<KeyAction, size_t> steps[] = {{KeyAction::Up, 0},        {KeyAction::Down, 1},
                                                {KeyAction::PageDown, 19}, {KeyAction::Down, 20},
                                                {KeyAction::PageDown, 24}, {KeyAction::Down, 24},
                                                {KeyAction::PageUp, 5},    {KeyAction::Up, 4},
                                                {KeyAction::End, 24},      {KeyAction::Home, 0}};
  for (const auto& [key, row] : steps) {
    Navigate(key);
    EXPECT_EQ(LitRows(list), std::vector{row});
    EXPECT_TRUE(ShowsRow(list, row)) << row;
  }
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(OptionListTest, ReportsTheChosenRow) {
  COptionList& list = AddList(Numbered(4), 3);
  Type(u"\r+--");
  // Plus and minus leave the list listening.
  Press(KeyAction::Up);
  Press(KeyAction::Enter);
  Click(list.row(0).view());
  Events expected;
  for (const uint64_t row : {3, 0, 3, 2, 1, 0}) expected.push_back({&list, Activate, row});
  EXPECT_EQ(TakeEvents(), expected);

  list.SetFocusable(false);
  Click(list.row(1).view());
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(OptionListTest, EscapeReturnsToTheCommittedRow) {
  COptionList& list = AddList(Numbered(25), 15);
  EXPECT_TRUE(ShowsRow(list, 15));
  Navigate(KeyAction::Home);
  Press(KeyAction::Escape);
  EXPECT_EQ(LitRows(list), std::vector<size_t>{15});
  Press(KeyAction::Enter);
  EXPECT_EQ(TakeEvents(), (Events{{&list, Dismiss}, {&list, Activate, 15}}));
}

TEST_F(OptionListTest, ReleaseElsewhereDismissesWhenAsked) {
  COptionList& list = AddList(Numbered(3), 0, {{Attr::DismissOnReleaseElsewhere, true}});
  Click(list.row(2).view());
  Click({800, 600});
  EXPECT_EQ(TakeEvents(), (Events{{&list, Activate, 2}, {&list, Dismiss}}));
}

// A list that stands over a dialog's modal loop belongs to whoever opened it: its choice goes to
// its owner and leaves the loop running.
TEST_F(OptionListTest, ReportsToItsOwnerAlsoInsideAModalLoop) {
  COptionList& list = AddList(Numbered(6));
  bool returned = false;
  InLoop([&] {
    const ScopedValue modal{SharedState().modal_dialog, true};
    GetApplication().RunModal();
    returned = true;
  });
  Click(list.row(4).view());
  EXPECT_FALSE(returned);
  EXPECT_EQ(TakeEvents(), (Events{{&list, Activate, 4}}));
  StopLoop();
  EXPECT_TRUE(returned);
}

TEST_F(OptionListTest, HidesAMarkerAndColoursARowAsItsTextSays) {
  COptionList& list =
      AddList({{u"[:C 05 FFFF0000 FF0000FF Hello world", u"[:C", u"[:X 03 R    ]Off"}, {}}, 1);
  ASSERT_EQ(list.row_count(), 2u);
  EXPECT_EQ(list.row(0).text_view().text(), u"Hello");
  EXPECT_EQ(list.row(0).text_view().view().GetForegroundColor(), 0xFFFF0000);
  EXPECT_EQ(PixelAt(300, 110), 0xFF0000FF);
  EXPECT_EQ(list.row(1).text_view().text(), u"[:C");
  Press(KeyAction::Increase);
  EXPECT_EQ(TakeEvents(), (Events{{&list, Activate, 0}}));
}

TEST_F(OptionListTest, TakesANewTableFromInsideARowsClick) {
  COptionList& list = AddList(Numbered(25), 24, {{Attr::FitRows, false}});
  const int height = list.view().GetHeight();
  owner = [&](const ActionEvent&) { list.SetOptionTable(Numbered(2)); };
  Click(list.row(24).view());
  EXPECT_EQ(list.rows_view().GetHeight(), 2 * kRowHeight);
  EXPECT_EQ(list.view().GetHeight(), height);
  EXPECT_EQ(LitRows(list), std::vector<size_t>{0});
  EXPECT_TRUE(ShowsRow(list, 0));

  owner = {};
  list.SetOptionTable(OptionTable{});
  TakeEvents();
  Type(u"\r+");
  Navigate(KeyAction::End);
  Press(KeyAction::Escape);
  EXPECT_EQ(TakeEvents(), (Events{{&list, Dismiss}}));
}

TEST_F(ControlsTest, OptionItemReportsEnterAndAClick) {
  auto& item = WithText(Add<COptionItem>(content(), {0, 0, 300, 0}), u"Item");
  Focus(Focusable(item));
  Press(KeyAction::Enter);
  Click(item.view());
  EXPECT_EQ(TakeEvents(), (Events{{&item, Activate}, {&item, Activate}}));
}

class ComboBoxTest : public ControlsTest {
 protected:
  // Like a screen, the owner accepts every choice.
  CComboBox& AddCombo(CView& parent, int y, OptionTable table, size_t chosen = 0) {
    auto& combo = Add<CComboBox>(
        parent, {100, y, 250, 28},
        {{Attr::ButtonWidth, 20}, {Attr::ButtonHeight, 20}, {Attr::TextColor, gfx::kWhite}});
    owner = [&combo](const ActionEvent& event) {
      if (event.code == Activate) combo.SetData(*event.number);
    };
    Focus(Focusable(Fill(combo, std::move(table), chosen)));
    return combo;
  }
};

TEST_F(ComboBoxTest, ChoosesByKeysAndByPointer) {
  CComboBox& combo = AddCombo(content(), 100, Numbered(25), 15);
  Press(KeyAction::Enter);
  EXPECT_TRUE(ShowsRow(combo.drop_down(), 15));
  EXPECT_EQ(combo.drop_down().view().GetScreenY(), 130);
  EXPECT_FALSE(SharedState().row_refresh_enabled);
  Navigate(KeyAction::Down);
  Press(KeyAction::Enter);
  EXPECT_EQ(combo.text_view().text(), u"Option 16");

  Press(KeyAction::Increase);
  Click(combo.button().view());
  Click(combo.drop_down().row(12).view());
  EXPECT_EQ(TakeEvents(),
            (Events{{&combo, Activate, 16}, {&combo, Activate, 17}, {&combo, Activate, 12}}));
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_TRUE(SharedState().row_refresh_enabled);
}

TEST_F(ComboBoxTest, EveryWayOutClosesWithoutAChoice) {
  CComboBox& combo = AddCombo(content(), 100, Numbered(5), 2);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"escape", [&] { Press(KeyAction::Escape); }},
      {"left", [&] { Press(KeyAction::Left); }},
      {"the box", [&] { Click(combo.view()); }},
      {"the button", [&] { Click(combo.button().view()); }},
      {"elsewhere", [&] { Click({800, 600}); }},
      {"focus", [&] { GetFocusManager().KillFocus(&combo.view()); }},
      {"hidden", [&] { combo.SetState(ControlState::Hidden); }},
  };
  for (const auto& [name, close] : ways) {
    SCOPED_TRACE(name);
    Focus(combo);
    Click(combo.view());
    EXPECT_EQ(LitRows(combo.drop_down()), std::vector<size_t>{2});
    EXPECT_TRUE(combo.IsOpen());
    Press(KeyAction::Down);
    close();
    EXPECT_FALSE(combo.drop_down().view().IsVisible());
    EXPECT_TRUE(SharedState().row_refresh_enabled);
    EXPECT_EQ(TakeEvents(), Events{});
  }
}

TEST_F(ComboBoxTest, CoversItsNeighboursAndLeavesTheirOrderAsItWas) {
  auto& list = Add<CVerticalListContainer>(content(), {0, 0, 600, 400});
  auto& row = Add<CPageContainer>(list.content_view(), {0, 0, 600, 60});
  CComboBox& combo = AddCombo(row.view(), 0, Numbered(5));
  CButton* beside = AddButtons(row, 1)[0];
  CButton* below = AddButtons(list, 1, 600, 200)[0];

  Press(KeyAction::Enter);
  Click(combo.drop_down().row(4).view());
  EXPECT_EQ(TakeActivations(), (Events{{&combo, Activate, 4}}));
  EXPECT_EQ(row.view().GetY(), 0);
  Press(KeyAction::Down);
  EXPECT_EQ(Focused(), beside);
  Press(KeyAction::Down);
  EXPECT_EQ(Focused(), below);
}

TEST_F(ComboBoxTest, OpensUpwardWhereThereIsNoRoomBelow) {
  auto& page = Add<CPageContainer>(content(), {0, 50, 600, 300});
  auto& row = Add<CPageContainer>(page.view(), {0, 250, 600, 30});
  CComboBox& combo = AddCombo(row.view(), 0, Numbered(5));
  const CView& list = combo.drop_down().view();
  Press(KeyAction::Enter);
  EXPECT_EQ(list.GetBounds().bottom, combo.view().GetScreenY() - 6);

  // With no room above either, it still lies whole within the page.
  Press(KeyAction::Escape);
  row.view().SetY(130);
  Fill(combo, Numbered(25));
  Press(KeyAction::Enter);
  EXPECT_TRUE(page.view().GetBounds().Contains(list.GetBounds()));
}

TEST_F(ComboBoxTest, ShowsWhatItsTableSays) {
  const struct {
    const char* name;
    OptionTable table;
    size_t chosen;
    StringView text;
    gfx::Color color;
    bool has_button;
  } cases[] = {
      {"plain", {{u"A", u"B"}, {}}, 1, u"B", gfx::kWhite, true},
      {"index beyond the table", {{u"C", u"D"}, {}}, 200, u"B", gfx::kWhite, true},
      {"title", {{u"A", u"B"}, u"Title"}, 1, u"Title", gfx::kWhite, true},
      {"fixed", {{u"A", u"B", u"[:X 03 R    ]Off!"}, {}}, 0, u"Off", 0xFFFF0037, false},
      {"no longer fixed", {{u"A", u"B", u"[:N 03 R    ]Off"}, {}}, 0, u"A", gfx::kWhite, true},
      {"short marker", {{u"A", u"B", u"[:X"}, {}}, 2, u"[:X", gfx::kWhite, true},
      {"coloured", {{u"[:C 7F FF00FF00 FF000000 Hi"}, {}}, 0, u"Hi", 0xFF00FF00, true},
      {"plain again", {{u"A"}, {}}, 0, u"A", gfx::kWhite, true},
  };
  CComboBox& combo = AddCombo(content(), 100, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(combo, c.table, c.chosen).SetState(ControlState::Normal);
    EXPECT_EQ(combo.text_view().text(), c.text);
    EXPECT_EQ(combo.text_view().view().GetForegroundColor(), c.color);
    EXPECT_EQ(combo.button().view().IsVisible(), c.has_button);
    EXPECT_EQ(combo.view().HasFrameBorder(), c.has_button);
  }
}

}  // namespace
}  // namespace test
