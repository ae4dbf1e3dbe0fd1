/*
 * Keeps a row for each option shown, and two positions over them: the committed one, which SetData
 * brings in, and the highlighted one, which the navigation keys move. Clicks and Enter go through
 * a row's Activate to RowActivated, which reports the index and leaves the committed position to
 * the owner's SetData, unless the rows are for reading. Increase and Decrease commit first and
 * then report. A new table sets the row count, fills the rows and fits the height before the
 * highlight is checked against the new count.
 */
#include "toolkit/controls/choice/option_list.h"

#include <algorithm>

#include "toolkit/controls/choice/option_markup.h"
#include "toolkit/controls/containers/scroll_view.h"
#include "toolkit/controls/layouts/linear_layout.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr int kTextIndent = 10;
// What the frame takes of the list's height.
constexpr int kFrameRoom = 8;

// Where `own` has no colour, the one of `fallback`.
ByLook<gfx::Color> Merge(const ByLook<gfx::Color>& own, const ByLook<gfx::Color>& fallback) {
  const auto pick = [&](Look look) { return own[look] != 0 ? own[look] : fallback[look]; };
  return {pick(Look::Normal), pick(Look::Focused), pick(Look::Disabled), pick(Look::Hovered),
          pick(Look::HoveredFocused)};
}

}  // namespace

COptionList::COptionList(CView& parent)
    : CControlBase(parent),
      scroll_view_(Create<CScrollView>(inner_view(), Axes::Vertical)),
      rows_view_(CView::Create(scroll_view_.view())) {
  scroll_view_.view().SetPosition(frame().inset + 1, frame().inset);
  scroll_view_.SetContentView(rows_view_);
  rows_view_.SetFitHeight(true);
  rows_view_.SetLayout(MakeRef<CLinearLayout>());

  style().text.normal = gfx::kWhite;
  frame().fill = gfx::kBlack;
  frame().border = gfx::kWhite;
  view().SetFrameFill(true);
  view().SetFrameBorder(true);
  view().SetGlow(true);
}

void COptionList::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    ApplyColorAttribute(attribute);
    switch (attribute.id()) {
      // A height set by attribute has no room for the frame yet, so the next FitToRows may add it
      // once more.
      case Attr::Height: frame_room_added_ = false; break;
      case Attr::FitRows: fit_rows_ = attribute.flag(); break;
      case Attr::DismissOnReleaseElsewhere: dismiss_on_release_elsewhere_ = attribute.flag(); break;
      case Attr::RowsForReading: rows_for_reading_ = attribute.flag(); break;
      case Attr::BorderColor: ChangeFrameColors(attribute.color(), 0); break;
      case Attr::FillColor: ChangeFrameColors(0, attribute.color()); break;
      default: break;
    }
  }
}

void COptionList::ApplyColorAttribute(const Attribute& attribute) {
  const gfx::Color color = attribute.color();
  switch (attribute.id()) {
    case Attr::ListTextColor: style().text.normal = color; break;
    case Attr::ListBackground: style().background.normal = color; break;
    case Attr::ListFocusedTextColor: style().text.focused = color; break;
    case Attr::ListFocusedBackground: style().background.focused = color; break;
    case Attr::ListHoveredTextColor: style().text.hovered = color; break;
    case Attr::ListHoveredBackground: style().background.hovered = color; break;
    case Attr::RowTextColor: row_text_.normal = color; break;
    case Attr::RowBackground: row_background_.normal = color; break;
    case Attr::RowFocusedTextColor: row_text_.focused = color; break;
    case Attr::RowFocusedBackground: row_background_.focused = color; break;
    case Attr::RowHoveredTextColor: row_text_.hovered = color; break;
    case Attr::RowHoveredBackground: row_background_.hovered = color; break;
    case Attr::RowHoveredFocusedTextColor: row_text_.hovered_focused = color; break;
    case Attr::RowHoveredFocusedBackground: row_background_.hovered_focused = color; break;
    default: break;
  }
}

// ---- Rows ----

void COptionList::SetOptionTable(OptionData options) {
  CControlBase::SetOptionTable(std::move(options));
  const auto* table = std::get_if<OptionTable>(&GetOptionTable());
  if (!table) return;

  has_marker_ = FindMarkerOption(*table).has_value();
  // The marker is the last option, so leaving it out of the count is enough: three options give
  // two rows, and a row's index is still its option's index.
  SetRowCount(table->options.size() - (has_marker_ ? 1 : 0));
  for (size_t i = 0; i < rows_.size(); ++i) FillRow(*rows_[i], table->options[i]);
  FitToRows();
  if (highlighted_ >= rows_.size()) MoveHighlight(0);
  // Moving to the same index takes the focused look off the row and puts it on again, which also
  // covers a row that was just created.
  if (IsFocused()) MoveHighlight(highlighted_);
}

void COptionList::SetRowCount(size_t count) {
  // Rows are added and removed only at the end, so those that stay keep the index bound to their
  // action.
  for (; rows_.size() > count; rows_.pop_back()) rows_.back()->view().RemoveFromParent();
  while (rows_.size() < count) {
    auto& row = Create<COptionRow>(rows_view_, rows_view_.GetWidth());
    // The size is read before push_back, so it is the index that this row is about to get.
    row.SetRowAction([this](size_t index) { RowActivated(index); }, rows_.size());
    row.SetValueKind(ValueKind::Text);
    SizeRow(row);
    rows_.push_back(&row);
  }
}

void COptionList::SizeRow(COptionRow& row) const {
  const int width = rows_view_.GetWidth();
  row.view().SetWidth(width);
  row.text_view().view().SetX(kTextIndent);
  row.text_view().view().SetWidth(std::max(width - kTextIndent, 0));
}

void COptionList::FillRow(COptionRow& row, const String& option) {
  style().ApplyFontTo(row.text_view());
  // Colours are set anew on each fill, because a reused row may still carry those of an earlier
  // option's markup. Markup then replaces only the normal colours; the focused and hovered ones
  // stay as merged.
  row.style().text = Merge(row_text_, style().text);
  row.style().background = Merge(row_background_, style().background);
  if (const auto colored = ParseColoredOption(option); !colored) {
    row.SetData(option);
  } else if (!colored->text.empty()) {
    row.style().text.normal = colored->color;
    row.style().background.normal = colored->background;
    row.SetData(colored->text);
  }
  row.UpdateAppearance();
}

void COptionList::FitToRows() {
  rows_view_.FitToChildren();
  if (!fit_rows_) {
    // Without fitting, the frame's room is added once for each height given: 100 becomes 108 and
    // stays so when further tables arrive.
    if (!std::exchange(frame_room_added_, true)) view().SetHeight(view().GetHeight() + kFrameRoom);
    return;
  }
  // Only the first ten rows count towards the height; the others are reached by scrolling. With 12
  // rows of 20 each, the height is 200 + 8 plus the content inset above and below. With no rows
  // the height stays as it was.
  int height = 0;
  for (size_t i = 0; i < std::min(rows_.size(), kMaxVisibleRows); ++i) {
    height += rows_[i]->view().GetHeight();
  }
  if (height > 0) view().SetHeight(height + kFrameRoom + 2 * content_inset().y);
}

void COptionList::WidthChanged() {
  CControlBase::WidthChanged();
  CView& viewport = scroll_view_.view();
  // The viewport's left offset is kept free on the right too: an inner width of 200 and an offset
  // of 3 give 194.
  const int width = std::max(inner_view().GetWidth() - 2 * viewport.GetX(), 0);
  if (width == viewport.GetWidth()) return;
  viewport.SetWidth(width);
  rows_view_.SetWidth(width);
  for (COptionRow* row : rows_) SizeRow(*row);
}

void COptionList::HeightChanged() {
  CControlBase::HeightChanged();
  scroll_view_.view().SetHeight(std::max(inner_view().GetHeight() - 2 * frame().inset, 0));
}

// ---- The highlight ----

void COptionList::SetData(Value value) {
  CControlBase::SetData(std::move(value));
  const uint64_t* index = GetData().number();
  if (!index || GetValueKind() != ValueKind::Option) return;
  committed_ = static_cast<uint16_t>(*index);
  // An index beyond the rows is still remembered as committed, but the highlight stays where it
  // is.
  if (committed_ >= rows_.size()) return;
  HighlightCommitted();
  // The highlight has just given the row its focused look. A list without the focus takes that
  // look back, while highlighted_ keeps the position for FocusGained.
  if (!IsFocused()) rows_[highlighted_]->FocusLost();
}

void COptionList::HighlightCommitted() {
  if (rows_.empty()) return;
  // The committed index may lie beyond the rows, for instance after a shorter table; the first row
  // then stands in for it.
  MoveHighlight(committed_ < rows_.size() ? committed_ : 0);
  if (const auto edge = OverhangOf(highlighted_)) {
    ScrollTo(rows_view_, rows_[highlighted_]->view(), inner_view(), ScrollMargin(), *edge);
  }
}

// The old index may already lie beyond the rows when a table has shrunk, and the new one when the
// list is empty, so both are checked. Rows are told of focus here only to change their look.
void COptionList::MoveHighlight(size_t index) {
  if (highlighted_ < rows_.size()) rows_[highlighted_]->FocusLost();
  highlighted_ = index;
  if (highlighted_ < rows_.size()) rows_[highlighted_]->FocusGained();
}

void COptionList::ShowHighlighted() {
  const auto edge = OverhangOf(highlighted_);
  if (!edge) return;
  // A fling still under way would move the rows as well, so it ends before the animation starts.
  scroll_view_.StopFling();
  AnimateScrollTo(rows_view_, rows_[highlighted_]->view(), inner_view(), ScrollMargin(),
                  Orientation::Vertical, *edge);
}

std::optional<ScrollEdge> COptionList::OverhangOf(size_t index) const {
  // The index must be that of an existing row. With a list from 0 to 100, a row from 90 to 110
  // gives End; a row that reaches beyond both edges gives Start.
  const gfx::IntRect row = rows_[index]->view().GetBounds();
  const gfx::IntRect list = inner_view().GetBounds();
  if (row.top < list.top) return ScrollEdge::Start;
  if (row.bottom > list.bottom) return ScrollEdge::End;
  return std::nullopt;
}

int COptionList::ScrollMargin() const { return ScaleY(frame().inset); }

void COptionList::FocusGained() {
  CControlBase::FocusGained();
  MoveHighlight(highlighted_);
}

void COptionList::FocusLost() {
  CControlBase::FocusLost();
  // SetOptionTable brings highlighted_ back into range whenever there are rows, so checking for an
  // empty list is enough.
  if (!rows_.empty()) rows_[highlighted_]->FocusLost();
}

// ---- Keys ----

bool COptionList::KeyPress(KeyAction action) {
  switch (action) {
    case KeyAction::Tab: return CControlBase::KeyPress(action);
    case KeyAction::Escape: Dismiss(); return true;
    case KeyAction::Enter:
      if (rows_for_reading_) return false;
      // Enter takes the same way as a click, through the row's action to RowActivated, and so
      // meets the same checks there.
      if (!rows_.empty()) rows_[highlighted_]->Activate();
      return true;
    case KeyAction::Increase:
    case KeyAction::Decrease: ChooseNeighbor(action == KeyAction::Increase); return true;
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::PageUp:
    case KeyAction::PageDown:
    case KeyAction::Home:
    case KeyAction::End: Navigate(action); return true;
    default: return false;
  }
}

// Moves only the highlight and stops at either end; committed_ is unchanged, so HighlightCommitted
// can still undo the move.
void COptionList::Navigate(KeyAction action) {
  if (rows_.empty()) return;
  const size_t last = rows_.size() - 1;
  switch (action) {
    case KeyAction::Up: MoveHighlight(highlighted_ == 0 ? 0 : highlighted_ - 1); break;
    case KeyAction::Down: MoveHighlight(std::min(highlighted_ + 1, last)); break;
    case KeyAction::PageUp: MoveHighlight(PageUpTarget()); break;
    case KeyAction::PageDown: MoveHighlight(PageDownTarget()); break;
    case KeyAction::Home: MoveHighlight(0); break;
    default: MoveHighlight(last); break;
  }
  ShowHighlighted();
}

// The far end of the page that begins with the first row out of sight; with none, no move.
size_t COptionList::PageUpTarget() const {
  // The search starts at the highlighted row itself and runs upwards. If row 12 is the first
  // beyond the top edge, the target is 12 - 9 = 3; for row 4 it is 0. A list with a marker does
  // not page.
  for (size_t i = highlighted_ + 1; !has_marker_ && i-- > 0;) {
    if (OverhangOf(i) == ScrollEdge::Start) return i - std::min(i, kMaxVisibleRows - 1);
  }
  return highlighted_;
}

size_t COptionList::PageDownTarget() const {
  for (size_t i = highlighted_; !has_marker_ && i < rows_.size(); ++i) {
    // If row 10 is the first beyond the bottom edge, 25 rows give 20 - 1 = 19 as the target, and
    // 15 rows give the last one, 14.
    if (OverhangOf(i) == ScrollEdge::End) return std::min(i + kMaxVisibleRows, rows_.size()) - 1;
  }
  return highlighted_;
}

void COptionList::ChooseNeighbor(bool next) {
  if (rows_.empty()) return;
  // Counts from the highlight, not from the committed row, and wraps round. With five rows, going
  // back from 0 gives (0 + 4) % 5 = 4, and going on from 4 gives 0. Adding the size less one keeps
  // the unsigned sum from dropping below zero.
  committed_ = (highlighted_ + (next ? 1 : rows_.size() - 1)) % rows_.size();
  HighlightCommitted();
  // Also the list of a closed combo box chooses, though it cannot be focused.
  ReportChoice(committed_);
}

void COptionList::Dismiss() {
  // The owner's handler runs in the middle of this, and the rows are still used after it, so both
  // steps run inside WhileAlive. The highlight goes back even when no Dismiss is reported.
  view().WhileAlive([this] {
    if (view().IsFocusable()) Report({ControlEvent::Dismiss});
    HighlightCommitted();
  });
}

void COptionList::PointerUpElsewhere(const PointerEvent& event) {
  // A release without a target counts as one outside the list.
  const bool on_list = event.target && event.target->IsWithin(view());
  if (dismiss_on_release_elsewhere_ && !on_list && view().IsFocusable()) {
    Report({ControlEvent::Dismiss});
  }
}

void COptionList::RowActivated(size_t index) {
  // This check holds for clicks and Enter; ChooseNeighbor reports without passing through here.
  if (!view().IsFocusable()) return;
  if (rows_for_reading_) return MoveHighlight(index);
  ReportChoice(index);
}

void COptionList::ReportChoice(size_t index) {
  // Also inside a modal loop the choice goes to the list's owner: a list that a hot key opened over
  // a dialog belongs to that hot key, not to the dialog.
  if (HasActionCallback()) Report({.code = ControlEvent::Activate, .number = index});
}

}  // namespace toolkit
