// Texts that are fitted to their view: one line that shrinks, and a path that keeps its end.
#include "toolkit/core/text/text_view.h"

#include "tests/firmware/console.h"
#include "tests/toolkit/core/probe.h"
#include "toolkit/core/assets/gui_fonts.h"

namespace toolkit {
namespace {

// Both tests go narrow, wide and narrow again on one view, reading the laid-out block after a draw
// each time, so a fit that started from the previous fit instead of from the given text would
// show.
class TextViewTest : public ProbeTest {
 protected:
  CTextView& AddText(int width) {
    auto& text = Create<CTextView>(AddView(content(), gfx::IntRect::FromXywh(0, 0, 1024, 40)));
    text.view().SetSize(width, 40);
    return text;
  }

  static int Width(StringView text, int size) {
    gfx::Paint paint{.typeface = FindGuiTypeface(std::nullopt)};
    paint.text_size = size;
    return MeasureText(text, paint);
  }

  // Draws the view, and lays out its text as it was drawn.
  const TextBlock& Drawn(CTextView& text) {
    text.view().MarkDirty();
    Settle();
    return text.LayOut();
  }
};

TEST_F(TextViewTest, AOneLineTextShrinksToItsViewAnewForEachWidthAndText) {
  constexpr StringView kLong = u"Memory Frequency Override Ratio";
  constexpr StringView kShort = u"Ratio";
  CTextView& text = AddText(1000);
  text.style() = {.size = 20, .smallest_size = 10, .multi_line = false};
  text.SetText(kLong);
  EXPECT_EQ(Drawn(text).paint.text_size, 20);

  // Three quarters of the full width calls for a size near 15, well above the smallest of 10, so
  // the room decides the size and not the lower limit.
  const int room = Width(kLong, 20) * 3 / 4;
  text.view().SetWidth(room);
  const int shrunk = Drawn(text).paint.text_size;
  EXPECT_LT(shrunk, 20);
  EXPECT_LE(Width(kLong, shrunk), room);
  EXPECT_GT(Width(kLong, shrunk + 1), room) << "no larger size fits";
  EXPECT_EQ(Drawn(text).paint.text_size, shrunk) << "the same at the next draw";

  text.view().SetWidth(1000);
  EXPECT_EQ(Drawn(text).paint.text_size, 20) << "a wider view takes the whole size again";

  text.view().SetWidth(room);
  EXPECT_EQ(Drawn(text).paint.text_size, shrunk);
  text.SetText(kShort);
  EXPECT_EQ(Drawn(text).paint.text_size, 20) << "a shorter text fits as it is";

  // Half of what the text needs at size 10: no allowed size fits, so the limit decides.
  text.view().SetWidth(Width(kLong, 10) / 2);
  text.SetText(kLong);
  EXPECT_EQ(Drawn(text).paint.text_size, 10) << "never below the smallest size";
}

TEST_F(TextViewTest, APathKeepsItsStartAndEndAnewForEachWidthAndText) {
  const String prompt = u"File Path: ";
  const String path = u"\\EFI\\VENDOR\\UPDATES\\2026\\BOARD.CAP";
  const String other = u"\\EFI\\VENDOR\\UPDATES\\2026\\SPARE.CAP";
  CTextView& text = AddText(1000);
  text.style().multi_line = false;
  // The mark parts the prompt, which stays, from the path, which may lose folders from its front;
  // it is not in the drawn text.
  text.SetText(prompt + kKeepEndMark + path);
  EXPECT_EQ(Drawn(text).text, prompt + path);

  // Room for the prompt, the ellipsis and the last two parts of the path, with two pixels to
  // spare; \UPDATES no longer fits and goes with the folders before it.
  const int room = Width(prompt + u"\u2026", 18) + Width(u"\\2026\\BOARD.CAP", 18) + 2;
  text.view().SetWidth(room);
  const String shortened = Drawn(text).text;
  EXPECT_EQ(shortened, prompt + u"\u2026\\2026\\BOARD.CAP") << "whole folders go";
  EXPECT_EQ(Drawn(text).text, shortened) << "the same at the next draw";

  text.view().SetWidth(1000);
  EXPECT_EQ(Drawn(text).text, prompt + path) << "a wider view shows it whole again";

  text.view().SetWidth(room);
  EXPECT_EQ(Drawn(text).text, shortened);
  text.SetText(prompt + kKeepEndMark + other);
  const String fitted = Drawn(text).text;
  // The two file names may differ in width, so whether \2026 still fits is left open.
  EXPECT_TRUE(fitted.starts_with(prompt + u"\u2026") && fitted.ends_with(u"\\SPARE.CAP"))
      << "the new text's own end: " << fake::ToUtf8(fitted);
}

}  // namespace
}  // namespace toolkit
