// A text view that takes the height of its text: a line is its text size times the multiplier
// plus the extra spacing, and the view has room for its margins and four pixels more.
#include "tests/toolkit/core/probe.h"
#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

using TextFitTest = ProbeTest;

TEST_F(TextFitTest, TheHeightFollowsTheLinesAndTheMargins) {
  const struct {
    const char* name;
    StringView text;
    int vertical_margin;
    float extra;
    int height;
  } cases[] = {
      {"one line", u"Boot", 0, 4, 18 + 4 + 4},
      {"two lines", u"Boot\nOrder", 0, 4, 2 * 22 + 4},
      {"three lines with margins", u"a\nb\nc", 5, 4, 3 * 22 + 10 + 4},
      {"no extra spacing", u"a\nb", 0, 0, 2 * 18 + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CView& parent = AddView(content(), gfx::IntRect::FromXywh(0, 0, 400, 300));
    auto& text = Create<CTextView>(parent);
    text.view().SetSize(400, 10);
    text.view().SetFitHeight(true);
    text.style().vertical_margin = c.vertical_margin;
    text.style().spacing_extra = c.extra;
    text.SetText(c.text);
    EXPECT_EQ(text.view().GetHeight(), c.height);
    EXPECT_EQ(text.view().GetWidth(), 400) << "the width is left as it is";
    parent.RemoveFromParent();
  }
}

}  // namespace
}  // namespace toolkit
