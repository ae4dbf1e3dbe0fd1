#include "post/text/console.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"
#include "post/widgets/popup_list_control.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class TextTest : public test::PostTest {};

TEST_F(TextTest, WrapTextAlwaysMovesOn) {
  const String yellow = u"\x1B[1;33;m";
  const struct {
    const char* name;
    String text;
    int width;
    std::vector<String> lines;
  } cases[] = {
      {"at a blank", u"hello world foo", 10, {u"hello", u"world foo"}},
      {"exactly wide", u"0123456789", 10, {u"0123456789"}},
      {"no blank", u"abcdefghijkl", 5, {u"abcde", u"fghij", u"kl"}},
      {"wide characters in one column", u"\x4E2D\x6587", 1, {u"\x4E2D", u"\x6587"}},
      {"no width at all", u"abc", 0, {u"a", u"b", u"c"}},
      {"line feed then carriage return", u"a\n\rb", 5, {u"a", u"", u"b"}},
      {"carriage return and line feed", u"a\r\nb", 5, {u"a", u"b"}},
      {"blank behind a full line", u"Yellow text", 6, {u"Yellow", u" text"}},
      {"colour carries on", yellow + u"Yellow text", 8, {yellow + u"Yellow", yellow + u"text"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines) << c.name;
}

TEST_F(TextTest, PopupListTitleIsCutOnlyWhenItIsTooWide) {
  SelectTextMode();
  ASSERT_EQ(firmware.console.Columns(), ScreenColumns());
  const String long_title(200, u'T');
  const struct {
    const char* name;
    String title;
    String shown;
  } cases[] = {
      {"short", u"Boot", u"Boot"},
      // The box is cut to the screen less ten columns, and the title to fit the box.
      {"long", long_title, String(83, u'T') + u"..."},
  };
  for (const auto& c : cases) {
    PopupListControl list;
    list.Fill(c.title, u"", {{.text = u"Item"}});
    ASSERT_EQ(list.Paint(), Status::Success) << c.name;
    FlushScreen();
    EXPECT_TRUE(firmware.console.Shows(u" " + c.shown + u" ")) << c.name << firmware.console.Dump();
  }
}

}  // namespace
}  // namespace post
