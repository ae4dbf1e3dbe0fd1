// The text-mode message box: its size, its buttons and its progress bar.
#include "post/text/console.h"
#include "post/text/drawing.h"
#include "post/widgets/message_box_control.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class MessageBoxTest : public test::PostTest {
 protected:
  MessageBoxTest() { SelectTextMode(); }

  // What the box reports to an action, if anything.
  static std::optional<uint16_t> AnswerTo(MessageBoxControl& box, ActionRecord action) {
    std::optional<uint16_t> answer;
    box.SetNotify([&](UiObject&, const NotifyRecord& record) {
      answer = std::get<notify::Answered>(record).index;
    });
    box.OnAction(action);
    box.SetNotify(nullptr);
    return answer;
  }
  static ActionRecord Key(KeyRecord key) { return {.kind = ActionRecord::Kind::Key, .key = key}; }

  static String Row(int row, int column, int width) {
    const auto& characters = Screen().current.characters;
    const int start = row * ScreenColumns() + column;
    return String{&characters[start], &characters[start] + width};
  }
};

TEST_F(MessageBoxTest, ButtonsAnswerByTheirIndexAndABoxWithoutThemOnlyToEsc) {
  const ActionRecord enter = Key({.character = u'\r'});
  const ActionRecord escape = Key({.scan_code = ScanCode::Escape});
  const ActionRecord left = Key({.scan_code = ScanCode::Left});
  const ActionRecord right = Key({.scan_code = ScanCode::Right});
  const struct {
    const char* name;
    MessageBoxType type;
    std::vector<ActionRecord> moves;
    ActionRecord last;
    std::optional<uint16_t> answer;
  } cases[] = {
      {"no buttons ignore Enter", MessageBoxType::NoButtons, {}, enter, std::nullopt},
      {"no buttons answer Esc", MessageBoxType::NoButtons, {}, escape, kAnswerCancel},
      {"Ok", MessageBoxType::Ok, {right}, enter, kAnswerOk},
      {"Cancel", MessageBoxType::OkCancel, {right}, enter, kAnswerCancel},
      {"left stops at the first", MessageBoxType::OkCancel, {left}, enter, kAnswerOk},
      {"right stops at the last", MessageBoxType::YesNo, {right, right}, enter, kAnswerCancel},
      {"Esc after a move", MessageBoxType::YesNo, {left}, escape, kAnswerCancel},
  };
  for (const auto& c : cases) {
    MessageBoxControl box{{.title = u"Title", .message = u"Message", .type = c.type}};
    ASSERT_EQ(box.Paint(), Status::Success) << c.name;
    for (ActionRecord move : c.moves) EXPECT_EQ(AnswerTo(box, move), std::nullopt) << c.name;
    EXPECT_EQ(AnswerTo(box, c.last), c.answer) << c.name;
  }
  MessageBoxControl box{{.message = u"Message", .type = MessageBoxType::Ok}};
  ActionRecord ticks{.kind = ActionRecord::Kind::Ticks, .ticks = 3};
  EXPECT_EQ(box.OnAction(ticks), Handled::No);
  ActionRecord click{.kind = ActionRecord::Kind::Mouse};
  EXPECT_EQ(box.OnAction(click), Handled::No);
}

TEST_F(MessageBoxTest, AWideMessageMakesABoxOfAtMostFortyFiveColumns) {
  const struct {
    const char* name;
    String message;
    int width;
  } cases[] = {
      {"narrow", u"Twelve chars", 16},
      {"widest line counts", u"short\n" + String(30, u'w') + u"\nshort", 34},
      {"too wide", String(60, u'w'), 45},
  };
  for (const auto& c : cases) {
    MessageBoxControl box{{.message = c.message, .type = MessageBoxType::NoButtons}};
    ASSERT_EQ(box.Paint(), Status::Success);
    EXPECT_EQ(box.area().width, c.width) << c.name;
  }
}

TEST_F(MessageBoxTest, AProgressAboveAHundredShowsAFullBar) {
  const struct {
    uint64_t percent;
    String shown;
    int blocks;  // Of the 28 cells between the frame's sides.
  } cases[] = {{0, u"0%", 0}, {50, u"50%", 12}, {100, u"100%", 28}, {150, u"100%", 28}};
  for (const auto& c : cases) {
    MessageBoxControl box{{.message = String(26, u'm'), .type = MessageBoxType::Progress}};
    box.SetPercent(c.percent);
    ASSERT_EQ(box.Paint(), Status::Success);
    const CellRect& area = box.area();
    ASSERT_EQ(area.width, 30);
    EXPECT_NE(Row(area.bottom() - 3, area.column, area.width).find(c.shown), String::npos)
        << c.percent;
    const String bar = Row(area.bottom() - 2, area.column + 1, area.width - 2);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), glyph::kBlock), c.blocks) << c.percent;
  }
}

}  // namespace
}  // namespace post
