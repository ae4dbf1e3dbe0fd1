/*
 * Lays out, fits and draws the text of one view. SetText stores the text, resizes the view where a
 * fit flag asks for it and marks it dirty; Draw and LayOut later work from the stored text, the
 * style and the view's size at that moment. These paths share block_, so what one call leaves
 * there is overwritten by a later one. MakePaint settles the font size first, FillBlock then moves
 * text and style into the block, and the two Align methods shift its rectangle.
 */
#include "toolkit/core/text/text_view.h"

#include <climits>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "toolkit/core/assets/gui_fonts.h"

namespace toolkit {
namespace {

// Added to a fitted height, for the descenders of the last line.
constexpr float kFitPadding = 4;
// The part of the glow margin that the shadow's shift and blur leave free.
constexpr int kGlowClearance = 2;

// The widest of the lines that the line feeds make: a block of lines is aligned as a whole.
int WidestLine(StringView text, const gfx::Paint& paint) {
  int widest = 0;
  while (!text.empty()) {
    // Without a line feed `end` becomes the text's size, and the clamp when the prefix is removed
    // then empties the text, which ends the loop. In "ab\r\ncd" the first pass finds 3, measures
    // "ab" and removes four characters.
    const size_t end = std::min(text.find(u'\n'), text.size());
    StringView line = text.substr(0, end);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    widest = std::max(widest, MeasureText(line, paint));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return widest;
}

}  // namespace

CTextView::CTextView(CView& parent) : CViewDelegate(parent) {
  SetClassId(kClassId);
  // A colour that the view already has is kept; only a fully transparent one would leave the text
  // unseen.
  if (view().GetForegroundColor() == gfx::kTransparent) view().SetForegroundColor(gfx::kBlack);
}

void CTextView::SetText(StringView text) {
  // A text that stays empty costs no repaint. Setting the same non-empty text again does go
  // through, so that a changed style takes effect.
  if (text.empty() && text_.empty()) return;
  // The index stays right after the erase, where it names the first character behind the mark:
  // "ab", the mark and "cd" give 2 and the text "abcd".
  mark_ = text.find(kKeepEndMark);
  text_ = text;
  if (mark_ != StringView::npos) text_.erase(mark_, 1);
  FitViewToText();
  view().MarkDirty();
}

void CTextView::FitViewToText() {
  CView& own = view();
  const CView& parent = own.GetParent() ? *own.GetParent() : own;

  // FitBoth wins over FitHeight, and that over FitWidth. With none of them set the view keeps its
  // size.
  if (own.GetFitBoth()) {
    FillBlock(MakePaint(), TextArea(parent.GetWidth(), parent.GetHeight()), block_.wrap_mode);
    block_.vertical_alignment = Alignment::End;
    // Both are measured first: a change of size can come back here through a delegate.
    const int width = std::min(FittedWidth(), WrappedWidth());
    own.SetHeight(FittedHeight());
    own.SetWidth(width);
  } else if (own.GetFitHeight()) {
    const int width = own.GetWidth() + 2 * style_.horizontal_margin;
    FillBlock(MakePaint(), TextArea(width, parent.GetHeight()), GetWrapMode());
    own.SetHeight(FittedHeight());
  } else if (own.GetFitWidth()) {
    // No rectangle is needed, as only the unbroken width counts. Bypassing FillBlock also keeps
    // ShortenAtMark from cutting the text to the width that is about to be replaced.
    SetTextBlockText(block_, text_, MakePaint());
    own.SetWidth(FittedWidth());
  }
}

int CTextView::FittedWidth() const {
  return MeasureText(block_.text, block_.paint) + 2 * style_.horizontal_margin -
         style_.right_inset + GlowRoom();
}

// A text that is too wide for the parent takes the width of its longest line as the parent's width
// breaks it.
int CTextView::WrappedWidth() {
  LayOutTextBlock(block_);
  // A text that was not broken has no say here: INT_MAX lets the caller's std::min pick
  // FittedWidth.
  if (block_.lines.size() < 2) return INT_MAX;
  int widest = 0;
  for (const TextLine& line : block_.lines) widest = std::max(widest, LineWidth(block_, line));
  return widest + 2 * style_.horizontal_margin - style_.right_inset + GlowRoom();
}

int CTextView::FittedHeight() const {
  // The fraction is dropped after the padding is added: a block 20.6 high with a vertical margin
  // of 3 and no glow gives 24 + 6 = 30.
  return static_cast<int>(GetTextBlockHeight(block_) + kFitPadding) + 2 * style_.vertical_margin +
         GlowRoom();
}

// Room on both sides, so a glow_margin of 4 adds 8 to a fitted width or height.
int CTextView::GlowRoom() const { return view().HasGlow() ? 2 * style_.glow_margin : 0; }

// Takes the same steps as the last pass of Draw, so positions match the picture. The result refers
// to block_ and changes with the next layout, drawing or fitting.
const TextBlock& CTextView::LayOut() {
  PlaceBlock(MakePaint(), GetWrapMode(), /*shift=*/0);
  LayOutTextBlock(block_);
  return block_;
}

void CTextView::Draw(gfx::Canvas& canvas) {
  // The caret of an empty text is drawn straight from the style and the text area, without a
  // block.
  if (text_.empty()) return DrawLoneCaret(canvas);
  if (view().HasGlow()) DrawGlow(canvas);
  // The glow pass, drawn first to lie underneath, leaves its own paint and shift in block_, so the
  // block is placed anew.
  PlaceBlock(MakePaint(), GetWrapMode(), /*shift=*/0);
  DrawTextBlock(block_, canvas);
}

void CTextView::DrawLoneCaret(gfx::Canvas& canvas) const {
  if (!style_.caret_shown) return;
  const gfx::Paint paint = MakePaint();
  const gfx::Rect area = TextArea(view().GetWidth(), view().GetHeight());
  const int baseline = gfx::Round(area.top - paint.GetFont().metrics().ascent);
  DrawCaret(canvas, {area.left, static_cast<float>(baseline)}, paint);
}

void CTextView::DrawGlow(gfx::Canvas& canvas) {
  // With a glow_margin of 4 the shadow is shifted by 2 and blurred by 2.
  const int distance = style_.glow_margin - kGlowClearance;
  gfx::Paint paint = MakePaint();
  paint.color = style_.glow_color;
  paint.blur = {.radius = distance};
  PlaceBlock(paint, style_.multi_line ? WrapMode::AllLinesWords : WrapMode::OneLineWords, distance);
  DrawTextBlock(block_, canvas);
}

gfx::Paint CTextView::MakePaint() const {
  gfx::Paint paint{
      .color = view().GetForegroundColor(),
      .antialias = true,
      .blur = {style_.blur_radius, view().GetGlowStyle()},
      .typeface = FindGuiTypeface(style_.font_key),
  };
  if (style_.size > 0) paint.text_size = style_.size;
  // Comes last, because measuring needs the typeface and the starting size.
  ShrinkToWidth(paint);
  return paint;
}

void CTextView::ShrinkToWidth(gfx::Paint& paint) const {
  if (style_.smallest_size <= 0 || style_.multi_line) return;
  const float room = TextArea(view().GetWidth(), view().GetHeight()).width();
  // Goes down one step at a time and measures again after each. From 18 with a smallest size of 10
  // it stops at the first size that fits, or at 10 even if the text is still too wide;
  // ShortenAtMark then works with that size.
  while (paint.text_size > style_.smallest_size &&
         static_cast<float>(MeasureText(text_, paint)) > room)
    --paint.text_size;
}

WrapMode CTextView::GetWrapMode() const {
  if (style_.multi_line) {
    return style_.word_wrap ? WrapMode::AllLinesWords : WrapMode::AllLinesCharacters;
  }
  return style_.word_wrap ? WrapMode::OneLineWords : WrapMode::OneLineCharacters;
}

// What the margins leave of a view of that size.
gfx::Rect CTextView::TextArea(int width, int height) const {
  return gfx::ToRect(
      gfx::IntRect::FromXywh(style_.left_offset + style_.horizontal_margin, style_.vertical_margin,
                             width - 2 * style_.horizontal_margin - style_.right_inset,
                             height - 2 * style_.vertical_margin));
}

void CTextView::FillBlock(const gfx::Paint& paint, const gfx::Rect& area, WrapMode mode) {
  SetTextBlockText(block_, text_, paint);
  // Needs the paint that was just put into the block. Only the block's copy is shortened; text_
  // stays whole for a later layout in a wider view.
  ShortenAtMark(area.width());
  block_.rect = area;
  block_.wrap_mode = mode;
  block_.center_lines = style_.center_lines;
  block_.spacing_multiplier = style_.spacing_multiplier;
  block_.spacing_extra = style_.spacing_extra;
  block_.caret_shown = style_.caret_shown;
  block_.caret_index = style_.caret_index;
}

void CTextView::ShortenAtMark(float room) {
  // Without a mark, mark_ is npos and exceeds the size. The index counts in text_, which may
  // differ from the block's text once colours are split off, so a coloured text is left alone.
  if (mark_ > block_.text.size() || !block_.colors.empty()) return;
  const gfx::Paint& paint = block_.paint;
  if (static_cast<float>(MeasureText(block_.text, paint)) <= room) return;
  const String kept = block_.text.substr(0, mark_) + u"\u2026";
  // With a room of 100 and a kept part 30 wide, the end loses characters from its front until it
  // measures 70 or less. If the kept part alone is too wide, the end vanishes entirely.
  const float rest = room - static_cast<float>(MeasureText(kept, paint));
  StringView end = StringView{block_.text}.substr(mark_);
  while (!end.empty() && static_cast<float>(MeasureText(end, paint)) > rest) end.remove_prefix(1);
  // A path loses whole folders.
  if (const size_t folder = end.find_first_of(u"\\/"); folder != 0 && folder != StringView::npos)
    end.remove_prefix(folder);
  block_.text = kept + String{end};
}

// Makes the block ready to be drawn, `shift` pixels to the right of and below its proper place.
void CTextView::PlaceBlock(const gfx::Paint& paint, WrapMode mode, int shift) {
  FillBlock(paint, TextArea(view().GetWidth(), view().GetHeight()), mode);
  // Goes before AlignHorizontally, so that the height is measured while the rectangle still has
  // the text area's full width.
  AlignVertically();
  AlignHorizontally();
  block_.rect = block_.rect.Offset(static_cast<float>(shift), static_cast<float>(shift));
}

void CTextView::AlignVertically() {
  gfx::Rect& rect = block_.rect;
  switch (style_.vertical_alignment) {
    case Alignment::Start: block_.vertical_alignment = Alignment::Start; break;
    case Alignment::Center:
      block_.vertical_alignment = Alignment::End;
      rect.top += (rect.height() - GetTextBlockHeight(block_)) / 2;
      break;
    // The rectangle becomes exactly as high as the text; with a bottom of 50 and a text 70 high it
    // starts at -20.
    case Alignment::End: rect.top = rect.bottom - GetTextBlockHeight(block_); break;
    case Alignment::None: break;
  }
}

void CTextView::AlignHorizontally() {
  const Alignment alignment = style_.horizontal_alignment;
  if (alignment != Alignment::Center && alignment != Alignment::End) return;
  const int view_width = view().GetWidth();
  const auto text_width = static_cast<float>(WidestLine(block_.text, block_.paint));
  const int centre = view_width / 2;  // A whole pixel.
  // In a view 201 wide, a text 50 wide starts at 100 - 25 = 75 when centred and at 151 at the end.
  // The right edge stays where it was.
  block_.rect.left = alignment == Alignment::Center ? static_cast<float>(centre) - text_width / 2
                                                    : static_cast<float>(view_width) - text_width;
}

}  // namespace toolkit
