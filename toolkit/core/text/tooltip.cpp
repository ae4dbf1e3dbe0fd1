/*
 * Keeps a text view inside a padded box and makes the two follow each other's size: SetText sizes
 * the box from the fitted text, and WidthChanged sizes the text from the box.
 */
#include "toolkit/core/text/tooltip.h"

#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr int kPadding = 3;
constexpr int kTextSize = 12;
constexpr int kInitialSide = 100;
constexpr int kInitialTextWidth = 300;

}  // namespace

CTooltip::CTooltip(CView& parent) : CViewDelegate(parent), text_view_(Create<CTextView>(view())) {
  text_view_.style().size = ScaleText(kTextSize);
  CView& text = text_view_.view();
  text.SetForegroundColor(gfx::kBlack);
  text.SetFitHeight(true);
  text.SetPosition(kPadding, kPadding);

  view().SetVisible(false);
  view().SetBackgroundColor(gfx::kWhite);
  view().SetSize(kInitialSide, kInitialSide);
  // Set after the box's size, since WidthChanged would derive a text width of 100 - 6 = 94 from
  // it.
  text.SetWidth(kInitialTextWidth);
  view().SetFitHeight(true);
}

void CTooltip::SetText(StringView text) {
  text_view_.SetText(text);
  CView& shown = text_view_.view();
  // The text view has fitted its height by now. A text 300 wide makes the box 306, from which
  // WidthChanged computes 300 again, so the two widths settle.
  view().SetSize(shown.GetWidth() + 2 * kPadding, shown.GetHeight() + 2 * kPadding);
  shown.MarkDirty();
}

void CTooltip::MovedX() { text_view_.view().SetX(kPadding); }

void CTooltip::MovedY() { text_view_.view().SetY(kPadding); }

void CTooltip::WidthChanged() { text_view_.view().SetWidth(view().GetWidth() - 2 * kPadding); }

}  // namespace toolkit
