#include "toolkit/controls/basic/edit_box.h"

#include "engine/upcalls.h"
#include "tests/doubles/toolkit_upcalls.h"
#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/containers/page_container.h"

namespace test {
namespace {

using namespace toolkit;
using enum ControlEvent;
using enum NumberDisplay;

constexpr uint64_t Signed(int64_t number) { return static_cast<uint64_t>(number); }

class EditBoxTest : public ControlsTest {
 protected:
  // The box has the focus, on a page with a button after it.
  CEditBox& AddBox(ValueKind kind, OptionData limits, Value value, bool confirm_on_change = true) {
    if (page_) page_->view().RemoveFromParent();
    page_ = &Add<CPageContainer>(content(), {0, 0, 600, 400});
    page_->SetActionCallback({});
    auto& box = Add<CEditBox>(page_->view(), {100, 100, 250, 28},
                              {{Attr::ConfirmOnChange, confirm_on_change}});
    box.SetOptionTable(std::move(limits));
    box.SetValueKind(kind);
    box.SetData(std::move(value));
    Focus(Focusable(box));
    next = AddButtons(*page_, 1)[0];
    range_errors.clear();
    return box;
  }

  static std::string Shown(const CEditBox& box) { return Narrow(box.text_view().text()); }

  CButton* next = nullptr;
  std::vector<void*>& range_errors = ToolkitUpcalls().invalid_input_boxes;

 private:
  CPageContainer* page_ = nullptr;
};

TEST_F(EditBoxTest, ConfirmsTypedNumbers) {
  const struct {
    const char* name;
    ValueKind kind;
    NumberLimits limits;
    StringView keys;
    uint64_t confirmed;
    const char* shown;
  } cases[] = {
      {"replaces the value", ValueKind::Unsigned8, {0, 200, 1, UnsignedDecimal}, u"42", 42, "42"},
      {"rounds down to a step", ValueKind::Unsigned8, {3, 99, 5, UnsignedDecimal}, u"14", 13, "13"},
      {"wide step", ValueKind::Unsigned16, {0, 9000, 1000, UnsignedDecimal}, u"2999", 2000, "2000"},
      {"hex", ValueKind::Unsigned16, {0, 0xFFF, 0, Hex}, u"aGBf", 0xABF, "ABF"},
      {"letters are ignored", ValueKind::Unsigned8, {0, 99, 1, UnsignedDecimal}, u"1a2", 12, "12"},
      {"full", ValueKind::Unsigned8, {0, 99, 1, UnsignedDecimal}, u"123", 12, "12"},
      {"empty is zero", ValueKind::Unsigned8, {0, 99, 1, UnsignedDecimal}, u"\b", 0, "0"},
      {"only zero", ValueKind::Unsigned8, {0, 0, 0, UnsignedDecimal}, u"0", 0, "0"},
      {"signed byte", ValueKind::Signed8, {0x80, 0x7F, 1, SignedDecimal}, u"7", 7, "7"},
      {"signed step", ValueKind::Signed8, {Signed(-7), 50, 5, SignedDecimal}, u"7", 3, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEditBox& box = AddBox(c.kind, c.limits, 5);
    Type(c.keys);
    Press(KeyAction::Enter);
    EXPECT_EQ(TakeActivations(), (Events{{&box, Activate, c.confirmed}}));
    EXPECT_EQ(Shown(box), c.shown);
    EXPECT_TRUE(range_errors.empty());
  }
}

TEST_F(EditBoxTest, EntryOutOfRangeShowsOneMessageAndKeepsTheOldValue) {
  const struct {
    const char* name;
    ValueKind kind;
    NumberLimits limits;
    StringView keys;
  } cases[] = {
      {"above", ValueKind::Unsigned8, {10, 200, 1, UnsignedDecimal}, u"201"},
      {"below", ValueKind::Unsigned8, {10, 200, 1, UnsignedDecimal}, u"9"},
      {"would wrap into range", ValueKind::Unsigned8, {10, 200, 1, UnsignedDecimal}, u"300"},
      {"would turn negative", ValueKind::Signed8, {0x80, 0x7F, 1, SignedDecimal}, u"200"},
      {"beyond 64 bits",
       ValueKind::Unsigned64,
       {0, ~0ull, 1, UnsignedDecimal},
       u"99999999999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEditBox& box = AddBox(c.kind, c.limits, 50);
    Type(c.keys);
    Press(KeyAction::Enter);
    EXPECT_FALSE(box.IsEditing());
    EXPECT_EQ(Shown(box), "50");
    Press(KeyAction::Down);
    EXPECT_EQ(range_errors, std::vector<void*>{&box});
    EXPECT_EQ(TakeActivations(), Events{});
  }
}

TEST_F(EditBoxTest, IsRestoredBeforeTheMessageTakesTheFocus) {
  CEditBox& box = AddBox(ValueKind::Unsigned8, NumberLimits{10, 20, 1, UnsignedDecimal}, 15);
  ToolkitUpcalls().on_invalid_input = [&] {
    EXPECT_EQ(Shown(box), "15");
    if (range_errors.size() == 1) GetFocusManager().Clear();
  };
  Type(u"99\r");
  EXPECT_EQ(range_errors.size(), 1u);
}

TEST_F(EditBoxTest, PlusAndMinusStepWithinTheLimits) {
  const struct {
    const char* name;
    ValueKind kind;
    NumberLimits limits;
    uint64_t value;
    StringView keys;
    const char* shown;
  } cases[] = {
      {"up", ValueKind::Unsigned16, {0, 5000, 1000, UnsignedDecimal}, 1000, u"++", "3000"},
      {"not past the top", ValueKind::Unsigned8, {0, 255, 10, UnsignedDecimal}, 240, u"++", "250"},
      {"not below zero", ValueKind::Unsigned8, {0, 255, 10, UnsignedDecimal}, 10, u"--", "0"},
      {"through zero", ValueKind::Signed8, {0x80, 0x7F, 64, SignedDecimal}, 0, u"---", "-128"},
      {"no wrap", ValueKind::Unsigned64, {0, ~0ull, 2, Hex}, ~1ull, u"+", "FFFFFFFFFFFFFFFE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEditBox& box = AddBox(c.kind, c.limits, c.value);
    Type(c.keys);
    EXPECT_EQ(Shown(box), c.shown);
    const Events events = TakeActivations();
    ASSERT_EQ(events.size(), c.keys.size());
    EXPECT_EQ(Narrow(NumberToText(*events.back().number, c.kind, c.limits.display)), c.shown);
  }
}

TEST_F(EditBoxTest, LeavingConfirmsOnlyWithConfirmOnChange) {
  const NumberLimits limits{0, 999, 1, UnsignedDecimal};
  CEditBox& box = AddBox(ValueKind::Unsigned16, limits, 5);
  Type(u"7");
  Press(KeyAction::Down);
  EXPECT_EQ(Focused(), next);
  EXPECT_EQ(TakeEvents(), (Events{{&box, Editing}, {&box, Activate, 7}}));

  Focus(box);
  Type(u"8");
  Click({500, 300});
  EXPECT_EQ(TakeActivations(), (Events{{&box, Activate, 8}}));

  CEditBox& appending = AddBox(ValueKind::Unsigned16, limits, 5, false);
  Type(u"7");
  Press(KeyAction::Down);
  EXPECT_EQ(Shown(appending), "57");
  EXPECT_EQ(TakeActivations(), Events{});
}

TEST_F(EditBoxTest, TextMustHaveItsLengthAndTheOwnerMayAnswerWithAnother) {
  CEditBox& box = AddBox(ValueKind::Text, TextLimits{3, 6}, u"abc", false);
  Type(u"\b\r");
  EXPECT_EQ(Shown(box), "abc");
  EXPECT_EQ(TakeActivations(), Events{});

  owner = [&](const ActionEvent& event) {
    if (event.code != Activate) return;
    box.SetData(u"owned");
    EXPECT_EQ(event.text, u"abc -!");
  };
  Press(KeyAction::ShiftTab);
  Type(u" -!x\r");
  EXPECT_EQ(TakeActivations(), (Events{{&box, Activate, {}, u"abc -!"}}));
  EXPECT_EQ(Shown(box), "owned");

  box.SetData({});
  Type(u"x");
  EXPECT_EQ(Shown(box), "");
}

TEST_F(EditBoxTest, DriverSeesWhichKeySteppedAText) {
  AddBox(ValueKind::Text, TextLimits{0, 8}, u"1.20");
  std::vector<uint32_t> states;
  owner = [&](const ActionEvent&) { states.push_back(engine::upcall::GuiInputState()); };
  Type(u"+-\r");
  EXPECT_EQ(states, (std::vector<uint32_t>{1, 2, 0}));
}

TEST_F(EditBoxTest, TextTypedBeforeAStepIsKept) {
  CEditBox& box = AddBox(ValueKind::Text, TextLimits{0, 8}, u"old");
  Type(u"RACK-7\r");
  EXPECT_EQ(Shown(box), "RACK7");
  EXPECT_EQ(TakeActivations(),
            (Events{{&box, Activate, {}, u"RACK"}, {&box, Activate, {}, u"RACK7"}}));
  // A new entry still starts anew.
  Type(u"X");
  EXPECT_EQ(Shown(box), "X");
}

TEST_F(EditBoxTest, PasswordIsMaskedAndItsOwnerVetsEachKey) {
  CEditBox& box = AddBox(ValueKind::Password, TextLimits{0, 8}, u"", false);
  String offered;
  owner = [&](const ActionEvent& event) {
    if (!event.key) return;
    offered += *event.key;
    *event.key = *event.key == u'x' ? kRefusedKey : ToUpper(*event.key);
  };
  Type(u"ax+b\bc\r");
  EXPECT_EQ(offered, u"ax+b\bc");
  EXPECT_EQ(Shown(box), "***");
  EXPECT_EQ(Focused(), next);
  EXPECT_EQ(TakeActivations(), Events{});

  ToolkitUpcalls().wants_whole_password = true;
  Focus(box);
  Press(KeyAction::Enter);
  EXPECT_EQ(TakeActivations(), (Events{{&box, Activate, {}, u"A+C"}}));
}

TEST_F(EditBoxTest, ClickShowsTheInputPanelUntilTheEntryIsConfirmed) {
  const FakeInputPanel& panel = AddInputPanel();
  CEditBox& box = AddBox(ValueKind::Unsigned8, NumberLimits{0, 99, 1, UnsignedDecimal}, 5);
  Click(box.view());
  EXPECT_EQ(panel.mode, InputPanelMode::Decimal);
  Press(KeyAction::Enter);
  EXPECT_EQ(panel.mode, InputPanelMode::Hidden);
}

// The service draws through the display that it was lent; what lies outside its panel is cut
// off, both ways.
TEST_F(EditBoxTest, InputPanelDrawsAndReadsOnlyWithinItsPanel) {
  FakeInputPanel& panel = AddInputPanel();
  AddBox(ValueKind::Unsigned8, NumberLimits{0, 99, 1, UnsignedDecimal}, 5);
  Click(CenterOf(Focused()->view()));
  ASSERT_NE(panel.display, nullptr);
  Settle();

  constexpr gfx::Pixel kKey = 0xFFC02040;
  const gfx::IntRect overhang = gfx::IntRect::FromXywh(700, 650, 200, 100);
  ASSERT_EQ(panel.Draw(overhang, kKey), Status::Success);
  ASSERT_EQ(panel.Draw(gfx::IntRect::FromXywh(0, 0, 30, 20), kKey), Status::Success);
  Settle();
  EXPECT_EQ(PixelAt(750, 680), kKey);
  EXPECT_EQ(PixelAt(650, 680), gfx::kBlack | panel.face);
  EXPECT_NE(PixelAt(10, 10), kKey);

  const std::vector<gfx::Pixel> read = panel.ReadBack(overhang);
  const auto at = [&](int x, int y) { return read[(y - 650) * 200 + (x - 700)]; };
  EXPECT_EQ(at(750, 680), kKey);
  EXPECT_EQ(at(811, 699), kKey);
  EXPECT_EQ(at(812, 680), 0u);
  EXPECT_EQ(at(750, 700), 0u);
}

}  // namespace
}  // namespace test
