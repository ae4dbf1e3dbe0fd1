#include "toolkit/core/text/text_block.h"

#include <algorithm>
#include <array>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/text.h"

namespace toolkit {
namespace {

constexpr float kCaretHeight = 16;

constexpr uint64_t kFirstColorNumber = 30;
constexpr std::array<gfx::Color, 16> kSequenceColors{
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

// Removes the colour sequence that the text starts with, and returns it. One that is not closed
// takes the rest of the text.
StringView TakeColorSequence(StringView& text) {
  if (!text.starts_with(u"\x1B[") && !text.starts_with(u"\\x1b[")) return {};
  const StringView sequence = text.substr(0, std::min(text.find(u'm'), text.size() - 1) + 1);
  text.remove_prefix(sequence.size());
  return sequence;
}

// The number stands between the first two semicolons.
std::optional<gfx::Color> ColorOfSequence(StringView sequence) {
  const std::vector<StringView> fields = Split(sequence, u';');
  if (fields.size() < 3) return std::nullopt;
  const uint64_t index = ParseUnsigned(fields[1]).value_or(0) - kFirstColorNumber;
  return kSequenceColors[index < kSequenceColors.size() ? index : 0];
}

// Walks along a text and sums its width in 16.16 fixed point.
class Pen {
 public:
  Pen(StringView text, const gfx::Paint& paint)
      : font_(paint.GetFont()), length_(text.size()), rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  size_t index() const { return length_ - rest_.size(); }
  int64_t width() const { return width_; }
  int pixels() const { return static_cast<int>(width_ / gfx::kFixedOne); }

  char32_t Advance() {
    constexpr int kDeltaShift = 6;
    constexpr int kHalfPixel = 1 << (kDeltaShift - 1);
    const char32_t character = gfx::TakeCodePoint(rest_);
    const gfx::Glyph& glyph = font_.GlyphFor(character);
    // Where hinting has moved two neighbouring edges apart or together, a pixel makes up for it.
    const int kerning = (glyph.left_delta - right_delta_ + kHalfPixel) >> kDeltaShift;
    right_delta_ = glyph.right_delta;
    width_ += glyph.advance + kerning * gfx::kFixedOne;
    return character;
  }

 private:
  gfx::Font& font_;
  size_t length_;
  StringView rest_;
  int64_t width_ = 0;
  int right_delta_ = 0;
};

int64_t ToFixed(float pixels) { return static_cast<int64_t>(pixels * gfx::kFixedOne); }

bool IsBreak(char32_t character) { return character >= 1 && character <= U' '; }

bool BreaksAtWords(WrapMode mode) {
  return mode == WrapMode::OneLineWords || mode == WrapMode::AllLinesWords;
}

bool HasOneLine(WrapMode mode) {
  return mode == WrapMode::OneLineWords || mode == WrapMode::OneLineCharacters;
}

size_t LineLength(const TextBlock& block, size_t start, bool at_words) {
  const StringView rest = StringView{block.text}.substr(start);
  return at_words ? CountCharsToWrap(rest, block.paint, block.rect.width())
                  : CountCharsThatFit(rest, block.paint, block.rect.width());
}

float FirstBaseline(const TextBlock& block) {
  float offset = 0;
  if (block.vertical_alignment != Alignment::Start) {
    const bool all_lines = block.wrap_mode == WrapMode::AllLinesWords;
    offset =
        block.rect.height() - (all_lines ? GetTextBlockHeight(block) : GetTextLineHeight(block));
    if (block.vertical_alignment == Alignment::Center) offset /= 2;
  }
  return block.rect.top + offset - block.paint.GetFont().metrics().ascent;
}

float LineStartX(const TextBlock& block) {
  switch (block.paint.text_align) {
    case gfx::TextAlign::Center: return block.rect.left + block.rect.width() / 2;
    case gfx::TextAlign::Right: return block.rect.right;
    case gfx::TextAlign::Left: break;
  }
  return block.rect.left;
}

// A line as it was broken off; `next` is where the following one starts.
struct PlacedLine {
  TextLine line;
  size_t next;
  int next_baseline;
};

// The line that starts there, broken off by the block's mode. Past the text it is empty.
PlacedLine BreakLine(const TextBlock& block, size_t start, float baseline) {
  const String& text = block.text;
  const int whole_baseline = gfx::Round(baseline);
  const int next_baseline = gfx::Round(baseline + GetTextLineHeight(block));
  if (start >= text.size()) return {{start, start, whole_baseline}, start, next_baseline};
  const size_t next = start + LineLength(block, start, BreaksAtWords(block.wrap_mode));
  const char16_t last = text[next - 1];
  const bool ends_in_break = last == u'\n' || (last == u' ' && next < text.size());
  return {{start, ends_in_break ? next - 1 : next, whole_baseline}, next, next_baseline};
}

void Record(TextBlock& block, const TextLine& line) {
  if (BreaksAtWords(block.wrap_mode) && block.lines.size() < TextBlock::kMaxRecordedLines) {
    block.lines.push_back(line);
  }
}

// Breaks off the lines that start inside the rectangle, records them and hands each to `visit`.
template <typename Visitor>
void PlaceLines(TextBlock& block, Visitor visit) {
  block.lines.clear();
  const String& text = block.text;
  if (block.rect.width() <= 0 || text.empty()) return;

  const float ascent = block.paint.GetFont().metrics().ascent;
  float baseline = FirstBaseline(block);
  size_t start = 0;
  do {
    const PlacedLine placed = BreakLine(block, start, baseline);
    baseline += GetTextLineHeight(block);
    Record(block, placed.line);
    visit(placed);
    start = placed.next;
  } while (start < text.size() && !HasOneLine(block.wrap_mode) &&
           baseline + ascent < block.rect.bottom);

  if (start == text.size() && text.back() == u'\n') {
    Record(block, {start, start, gfx::Round(baseline)});
  }
}

// Draws a block's lines in order, following its colour changes.
class LinePainter {
 public:
  LinePainter(const TextBlock& block, gfx::Canvas& canvas)
      : block_(block),
        canvas_(canvas),
        paint_(block.paint),
        caret_pending_(block.caret_shown && BreaksAtWords(block.wrap_mode)) {}

  void operator()(const PlacedLine& placed) {
    const gfx::FontMetrics& metrics = paint_.GetFont().metrics();
    const bool above_canvas =
        static_cast<float>(placed.line.baseline) + metrics.descent + metrics.leading <= 0;
    if (!above_canvas) DrawCharacters(placed);
    if (caret_pending_ && placed.next >= block_.caret_index) DrawCaretOn(placed);
  }

 private:
  void DrawCharacters(const PlacedLine& placed) {
    StringView rest = Slice(placed.line.start, placed.next);
    for (int x = LineLeft(block_, placed.line); !rest.empty();) {
      const size_t index = placed.next - rest.size();
      const char32_t code = gfx::TakeCodePoint(rest);
      const bool as_space = (code == U'\t' || code == U'\r') && BreaksAtWords(block_.wrap_mode);
      const StringView character = as_space ? u" " : Slice(index, placed.next - rest.size());
      ApplyColorsUpTo(index);
      canvas_.DrawText(character, x, placed.line.baseline, paint_);
      x += MeasureText(character, paint_);
    }
  }

  // After the characters before it, where the line stands; past the line feed or the space that
  // ended it, at the start of the line below.
  void DrawCaretOn(const PlacedLine& placed) {
    caret_pending_ = false;
    gfx::Point foot;
    if (block_.caret_index <= placed.line.end) {
      const int width = MeasureText(Slice(placed.line.start, block_.caret_index), paint_);
      foot = gfx::ToPoint(LineLeft(block_, placed.line) + width, placed.line.baseline);
    } else {
      const TextLine below =
          BreakLine(block_, placed.next, static_cast<float>(placed.next_baseline)).line;
      foot = gfx::ToPoint(LineLeft(block_, below), below.baseline);
    }
    DrawCaret(canvas_, foot, paint_);
  }

  void ApplyColorsUpTo(size_t index) {
    const auto& colors = block_.colors;
    for (; next_color_ < colors.size() && colors[next_color_].index <= index; ++next_color_) {
      paint_.color = colors[next_color_].color;
    }
  }

  StringView Slice(size_t from, size_t to) const {
    return StringView{block_.text}.substr(from, to - from);
  }

  const TextBlock& block_;
  gfx::Canvas& canvas_;
  gfx::Paint paint_;
  bool caret_pending_;
  size_t next_color_ = 0;
};

// The shortest start of a line that is at least `x` wide, and the same less its last character.
struct Prefixes {
  size_t end = 0;
  int width = 0;
  size_t previous_end = 0;
  int previous_width = 0;
};

Prefixes FindPrefixReaching(const TextBlock& block, const TextLine& line, int x) {
  Pen pen{StringView{block.text}.substr(line.start, line.end - line.start), block.paint};
  Prefixes found{line.start, 0, line.start, 0};
  while (found.width < x && !pen.AtEnd()) {
    pen.Advance();
    found = {line.start + pen.index(), pen.pixels(), found.end, found.width};
  }
  return found;
}

}  // namespace

void SetTextBlockText(TextBlock& block, StringView text, const gfx::Paint& paint) {
  block.paint = paint;
  block.text.clear();
  block.colors.clear();
  block.lines.clear();
  block.text.reserve(text.size());
  while (!text.empty()) {
    const StringView sequence = TakeColorSequence(text);
    if (sequence.empty()) {
      block.text += text.front();
      text.remove_prefix(1);
    } else if (const auto color = ColorOfSequence(sequence)) {
      block.colors.push_back({block.text.size(), *color});
    }
  }
}

int MeasureText(StringView text, const gfx::Paint& paint) {
  Pen pen{text, paint};
  while (!pen.AtEnd()) pen.Advance();
  return pen.pixels();
}

size_t CountCharsThatFit(StringView text, const gfx::Paint& paint, float width) {
  const int64_t limit = static_cast<int64_t>(width) * gfx::kFixedOne;
  Pen pen{text, paint};
  while (!pen.AtEnd()) {
    pen.Advance();
    if (pen.width() >= limit) break;
  }
  return pen.index();
}

// East Asian closing marks never start a line: the character before goes down with them.
bool IsClosingMark(char16_t c) {
  constexpr StringView kClosingMarks = u"。、，．）」』】〉》！？：；ー";
  return kClosingMarks.find(c) != StringView::npos;
}

// Kana and Chinese characters are written without spaces, and a line may end after any of them.
bool IsBrokenAnywhere(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

size_t CountCharsToWrap(StringView text, const gfx::Paint& paint, float width) {
  if (const size_t line_feed = text.find(u'\n'); line_feed != StringView::npos) {
    text = text.substr(0, line_feed + 1);
  }
  const int64_t limit = ToFixed(width);
  size_t word_start = 0;
  bool after_break = true;
  for (Pen pen{text, paint}; !pen.AtEnd();) {
    const size_t index = pen.index();
    const char32_t character = pen.Advance();
    const bool is_break = IsBreak(character);
    const bool may_start_line = !is_break && !IsClosingMark(text[index]);
    if (may_start_line && (after_break || IsBrokenAnywhere(character))) word_start = index;
    after_break = is_break || IsBrokenAnywhere(character);
    if (pen.width() <= limit) continue;

    if (is_break) return std::find_if_not(text.begin() + index, text.end(), IsBreak) - text.begin();
    if (word_start > 0) return word_start;
    if (index > 1 && IsClosingMark(text[index])) return index - 1;
    return index > 0 ? index : pen.index();
  }
  return text.size();
}

int LineWidth(const TextBlock& block, const TextLine& line) {
  return MeasureText(StringView{block.text}.substr(line.start, line.end - line.start), block.paint);
}

int LineLeft(const TextBlock& block, const TextLine& line) {
  if (!block.center_lines) return gfx::Round(LineStartX(block));
  const auto width = static_cast<float>(LineWidth(block, line));
  return gfx::Round(block.rect.left + (block.rect.width() - width) / 2);
}

int CountTextLines(const TextBlock& block) {
  if (block.rect.width() <= 0) return 0;
  const bool at_words = block.wrap_mode != WrapMode::AllLinesCharacters;
  int lines = 0;
  for (size_t start = 0; start < block.text.size(); ++lines) {
    start += LineLength(block, start, at_words);
  }
  return std::max(lines, 1);
}

float GetTextLineHeight(const TextBlock& block) {
  return static_cast<float>(block.paint.text_size) * block.spacing_multiplier + block.spacing_extra;
}

float GetTextBlockHeight(const TextBlock& block) {
  return static_cast<float>(CountTextLines(block)) * GetTextLineHeight(block);
}

void LayOutTextBlock(TextBlock& block) {
  PlaceLines(block, [](const PlacedLine&) {});
}

void DrawTextBlock(TextBlock& block, gfx::Canvas& canvas) {
  PlaceLines(block, LinePainter{block, canvas});
}

void DrawCaret(gfx::Canvas& canvas, gfx::Point foot, const gfx::Paint& paint) {
  canvas.DrawLine({foot.x, foot.y - kCaretHeight}, foot, paint);
}

size_t CharIndexAtX(const TextBlock& block, CharRounding rounding, size_t line, int x) {
  if (line >= block.lines.size()) return 0;
  const Prefixes found = FindPrefixReaching(block, block.lines[line], x);
  const bool at_line_end = found.end == block.text.size() || block.text[found.end] == u'\n';
  const bool round_down = rounding == CharRounding::Before && found.width != x && !at_line_end;
  return round_down ? found.previous_end : found.end;
}

size_t NearestCharIndexAtX(const TextBlock& block, size_t line, int x) {
  if (line >= block.lines.size()) return 0;
  const Prefixes found = FindPrefixReaching(block, block.lines[line], x);
  return x - found.previous_width < found.width - x ? found.previous_end : found.end;
}

}  // namespace toolkit
