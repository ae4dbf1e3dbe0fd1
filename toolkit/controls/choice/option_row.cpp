/*
 * Ties a row to an action and an index, so that one callback can serve many rows, and turns focus
 * calls into a change of look.
 */
#include "toolkit/controls/choice/option_row.h"

#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

constexpr int kRightInset = 10;

}  // namespace

COptionRow::COptionRow(CView& parent, int width) : CLabel(parent) {
  view().SetWidth(width);
  view().SetFocusable(true);
  text_view().style().vertical_alignment = Alignment::Center;
  text_view().style().word_wrap = false;
  text_view().style().right_inset = kRightInset;
  text_view().view().SetForegroundColor(gfx::kWhite);
}

void COptionRow::SetRowAction(RowAction action, size_t index) {
  action_ = std::move(action);
  index_ = index;
}

void COptionRow::ApplyAttributes(AttributeList attributes) {
  CLabel::ApplyAttributes(attributes);
  FitHeightToText();
  // The text follows the parent's width, not one that the attributes may have given the row.
  if (const CView* parent = view().GetParent()) text_view().view().SetWidth(parent->GetWidth());
}

void COptionRow::Activate() {
  // The action may lead the owner to replace the rows, this one included, so it runs inside
  // WhileAlive.
  if (action_) view().WhileAlive([this] { action_(index_); });
}

void COptionRow::FocusGained() {
  SetFocused(true);
  UpdateAppearance();
}

void COptionRow::FocusLost() {
  SetFocused(false);
  UpdateAppearance();
}

}  // namespace toolkit
