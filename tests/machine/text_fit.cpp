#include "tests/machine/text_fit.h"

#include "platform/format.h"
#include "platform/graphics/font.h"
#include "tests/firmware/console.h"
#include "tests/machine/screen_text.h"
#include "toolkit/core/text/text_view.h"

namespace {

using toolkit::CTextView;

// The part of a line that its letters fill: from the height of a capital above the baseline to
// about half the depth of a descender below it, as shares of the text size.
constexpr float kCapHeight = 0.72f;
constexpr float kDescent = 0.12f;
// Rounding in the layout may move a line by a pixel.
constexpr int kSlack = 1;
// Texts this far into each other touch rather than overlap.
constexpr int kOverlapSlack = 0;
// Two texts closer than this, or than this share of the smaller one's size, read as one.
constexpr int kSmallestGap = 2;
constexpr float kGapShare = 0.5f;

bool IsLetterOfAWord(char16_t c) {
  const bool latin = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                     (c >= u'a' && c <= u'z') || (c >= 0xC0 && c <= 0x24F);
  const bool cyrillic = c >= 0x400 && c <= 0x4FF;
  return latin || cyrillic;
}

struct Placed {
  const ShownTextView* shown;
  gfx::IntRect drawn;
  int size;
};

class Checker {
 public:
  void Check(const ShownTextView& shown) {
    CTextView& label = *shown.label;
    const toolkit::TextBlock& block = label.LayOut();
    const StringView text = block.text;
    const StringView trimmed = TrimEnd(text);
    if (trimmed.empty()) return;

    const toolkit::CView& view = label.view();
    const int size = block.paint.text_size;
    gfx::IntRect drawn;
    std::vector<toolkit::TextLine> lines = block.lines;
    // The modes that break anywhere record no lines: such a text is one line from the start.
    if (lines.empty()) {
      toolkit::TextBlock one = block;
      one.rect.bottom = one.rect.top + toolkit::GetTextLineHeight(one);
      const float baseline = one.rect.top - one.paint.GetFont().metrics().ascent;
      lines.push_back({0, toolkit::CountCharsThatFit(text, block.paint, block.rect.width()),
                       gfx::Round(baseline)});
    }

    for (size_t i = 0; i < lines.size(); ++i) {
      const toolkit::TextLine& line = lines[i];
      const StringView part = text.substr(line.start, line.end - line.start);
      const int width = toolkit::MeasureText(part, block.paint);
      const int left = view.GetScreenX() + toolkit::LineLeft(block, line);
      const int baseline = view.GetScreenY() + line.baseline;
      const gfx::IntRect box{left, baseline - static_cast<int>(kCapHeight * size), left + width,
                             baseline + static_cast<int>(kDescent * size)};
      if (!TrimEnd(part).empty()) drawn = drawn.Union(box);
      const bool broken_word = i + 1 < lines.size() && line.end == lines[i + 1].start &&
                               line.end > 0 && IsLetterOfAWord(text[line.end - 1]) &&
                               IsLetterOfAWord(text[line.end]);
      if (broken_word) Add(shown, "a word is broken over two lines", drawn);
    }
    if (lines.back().end < trimmed.size()) Add(shown, "loses its end", drawn);

    // A row that a list has scrolled partly out of sight is cut by the list, and rightly so.
    const gfx::IntRect own = view.GetBounds();
    const bool scrolled_out = own.top < shown.clip.top || own.bottom > shown.clip.bottom;
    const gfx::IntRect box = own.Intersection(shown.clip).Inset(-kSlack, -kSlack);
    const gfx::IntRect rows = (scrolled_out ? own : box).Inset(-kSlack, -kSlack);
    if (drawn.left < box.left || drawn.right > box.right) Add(shown, "is cut at a side", drawn);
    if (drawn.top < rows.top || drawn.bottom > rows.bottom) {
      Add(shown, "is cut at the top or the bottom", drawn);
    }
    for (const Placed& other : placed_) {
      if (other.shown->window != shown.window) continue;
      const std::string name = fake::ToUtf8(other.shown->label->text());
      if (other.drawn.Inset(kOverlapSlack, kOverlapSlack).Intersects(drawn)) {
        Add(shown, "overlaps " + name, drawn);
      } else if (const int gap = std::max(kSmallestGap,
                                          static_cast<int>(kGapShare * std::min(size, other.size)));
                 other.drawn.Inset(-gap, -gap).Intersects(drawn)) {
        Add(shown, "touches " + name, drawn);
      }
    }
    placed_.push_back({&shown, drawn, size});
  }

  std::vector<TextFault> faults;

 private:
  static StringView TrimEnd(StringView text) {
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\n' || text.back() == u'\r'))
      text.remove_suffix(1);
    return text;
  }

  void Add(const ShownTextView& shown, std::string fault, const gfx::IntRect& drawn) {
    faults.push_back({shown.label->text(), std::move(fault), drawn});
  }

  std::vector<Placed> placed_;
};

}  // namespace

std::vector<TextFault> FindTextFaults() {
  const std::vector<ShownTextView> shown = FindShownTextViews();
  Checker checker;
  for (const ShownTextView& text : shown) checker.Check(text);
  return checker.faults;
}

std::string Describe(const std::vector<TextFault>& faults) {
  std::string description;
  for (const TextFault& fault : faults) {
    description +=
        Format("\n  \"%s\" %s (at %d,%d, %dx%d)", fake::ToUtf8(fault.text), fault.fault,
               fault.drawn.left, fault.drawn.top, fault.drawn.width(), fault.drawn.height());
  }
  return description;
}
