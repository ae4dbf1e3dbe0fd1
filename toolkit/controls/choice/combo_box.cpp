#include "toolkit/controls/choice/combo_box.h"

#include <algorithm>

#include "toolkit/controls/basic/button.h"
#include "toolkit/controls/choice/option_list.h"
#include "toolkit/controls/choice/option_markup.h"
#include "toolkit/controls/navigation.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

// Between the box and its drop-down, in design pixels.
constexpr int kGapBelow = 2;
constexpr int kGapAbove = 6;
// The button keeps this many margins from the right edge, and the text twice as many in all.
constexpr int kButtonMargins = 3;

// Puts a view back in front of the sibling that used to follow it.
void Lower(CView& view, CView& next_sibling) {
  CView* parent = view.GetParent();
  if (!parent) return;
  std::vector<CView*> order;
  for (CView& sibling : parent->Children()) {
    if (&sibling == &next_sibling) order.push_back(&view);
    if (&sibling != &view) order.push_back(&sibling);
  }
  parent->ReorderChildren(order);
}

}  // namespace

CComboBox::CComboBox(CView& parent)
    : CControlBase(parent),
      text_view_(CreateControlText(inner_view())),
      button_(Create<CButton>(inner_view())),
      drop_down_(Create<COptionList>(view())),
      plain_text_(style().text),
      plain_fill_(style().fill) {
  inner_view().SetClipChildren(false);
  frame().border = gfx::kWhite;
  view().SetFrameFill(true);
  view().SetFrameBorder(true);
  view().SetGlow(true);

  text_view_.style().multi_line = false;
  text_view_.style().word_wrap = false;
  text_view_.view().SetFitHeight(true);

  // The box keeps the focus for both of its parts.
  button_.SetFocusable(false);
  button_.SetReportWhenNotFocusable(true);
  button_.SetActionId(this);
  button_.SetActionCallback([this](ActionId, const ActionEvent& event) { ButtonEvent(event); });

  drop_down_.SetValueKind(ValueKind::Option);
  drop_down_.SetActionId(this);
  drop_down_.SetActionCallback([this](ActionId, const ActionEvent& event) { ListEvent(event); });
  ShowDropDown(false);
}

CComboBox::~CComboBox() {
  if (open_) SharedState().row_refresh_enabled = true;
}

CView* CComboBox::GetContentView() { return &text_view_.view(); }

void CComboBox::ApplyAttributes(AttributeList attributes) {
  style().text = plain_text_;
  style().fill = plain_fill_;
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    ApplyOwnAttribute(attribute);
    drop_down_.ApplyColorAttribute(attribute);
  }
  plain_text_ = style().text;
  plain_fill_ = style().fill;

  style().ApplyFontTo(text_view_);
  ChangeBackgroundIfSet(text_view_.view(), style().background.normal);
  button_.style().image = style().image;
  drop_down_.style().font_key = style().font_key;
  drop_down_.style().text_size = style().text_size;
  drop_down_.style().text.disabled = style().text.disabled;
  drop_down_filled_ = false;
  ArrangeParts();
}

void CComboBox::ApplyOwnAttribute(const Attribute& attribute) {
  switch (attribute.id()) {
    case Attr::VAlign: text_view_.style().vertical_alignment = attribute.as<Alignment>(); break;
    case Attr::TextX: text_view_.view().SetX(attribute.number()); break;
    case Attr::TextRightInset: text_view_.style().right_inset = attribute.number(); break;
    case Attr::KeepInside: keep_inside_ = attribute.flag(); break;
    case Attr::ButtonHeight: button_.view().SetHeight(attribute.number()); break;
    case Attr::ButtonWidth: button_.view().SetWidth(attribute.number()); break;
    default: break;
  }
}

void CComboBox::ArrangeParts() {
  CView& text = text_view_.view();
  CView& button = button_.view();
  const int margins = kButtonMargins * view().GetMarginX();
  const int button_x = view().GetWidth() - margins - button.GetWidth();
  button.SetPosition(button_x, (view().GetHeight() - button.GetHeight()) / 2 - view().GetMarginY());
  text.SetWidth(std::max(button_x - margins - text.GetX(), 0));
  CenterTextIfAsked(text_view_);
  drop_down_.view().SetWidth(view().GetWidth());
}

void CComboBox::WidthChanged() {
  CControlBase::WidthChanged();
  ArrangeParts();
}

void CComboBox::HeightChanged() {
  CControlBase::HeightChanged();
  ArrangeParts();
}

// ---- The chosen option ----

void CComboBox::SetOptionTable(OptionData options) {
  CControlBase::SetOptionTable(std::move(options));
  drop_down_filled_ = false;
  if (!open_) return;
  FillDropDown();
  PlaceDropDown();
}

size_t CComboBox::GetChosenIndex() const {
  return GetValueKind() == ValueKind::Option ? static_cast<uint16_t>(GetData().number_or(0)) : 0;
}

void CComboBox::SetData(Value value) {
  CControlBase::SetData(std::move(value));
  if (open_) FillDropDown();
  const auto* table = std::get_if<OptionTable>(&GetOptionTable());
  if (table && GetChosenIndex() < table->options.size()) ShowOption(*table, GetChosenIndex());
}

void CComboBox::ShowOption(const OptionTable& table, size_t index) {
  ByLook<gfx::Color>& text_color = style().text = plain_text_;
  ByLook<gfx::Color>& fill = style().fill = plain_fill_;
  StringView text = table.title ? *table.title : table.options[index];

  const auto marker = FindMarkerOption(table);
  const auto colored = ParseColoredOption(table.options[index]);
  const bool fixed_text = marker && marker->fixed;
  if (fixed_text) {
    text = marker->text;
    text_color.normal = text_color.focused = text_color.hovered = marker->color;
  } else if (colored && !colored->text.empty()) {
    text = colored->text;
    text_color.normal = text_color.focused = colored->color;
    text_color.hovered = text_color.hovered_focused = colored->color;
    fill.normal = fill.focused = fill.hovered_focused = colored->background;
  }
  if (fixed_text != fixed_text_) SetFixedText(fixed_text);

  text_view_.SetText(text);
  CenterTextIfAsked(text_view_);
  UpdateAppearance();
}

// A fixed text looks like no control at all.
void CComboBox::SetFixedText(bool on) {
  fixed_text_ = on;
  if (on) plain_glow_ = view().HasGlow();
  view().SetGlow(!on && plain_glow_);
  view().SetFrameBorder(!on);
  button_.SetState(on ? ControlState::Hidden : GetState());
}

void CComboBox::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (!IsActive()) Close();
  button_.SetState(fixed_text_ ? ControlState::Hidden : state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

// A look counts only when it has a text colour.
void CComboBox::UpdateAppearance() {
  const ByLook<gfx::Color>& text = style().text;
  Look look = Look::Normal;
  if (GetState() == ControlState::Disabled && text.disabled != 0) {
    look = Look::Disabled;
  } else if (IsHovered() && text.hovered != 0) {
    look = IsFocused() ? Look::HoveredFocused : Look::Hovered;
  } else if (IsFocused() && text.focused != 0) {
    look = Look::Focused;
  }
  const bool falls_back = look == Look::HoveredFocused && text.hovered_focused == 0;
  ChangeForegroundIfSet(text_view_.view(), falls_back ? text.hovered : text[look]);
  ChangeFrameColors(style().border[look], style().fill[look]);
}

// ---- The drop-down ----

void CComboBox::FillDropDown() {
  if (!std::exchange(drop_down_filled_, true)) drop_down_.SetOptionTable(GetOptionTable());
  drop_down_.SetData(GetChosenIndex());
  drop_down_.HighlightCommitted();
}

void CComboBox::ShowDropDown(bool shown) {
  CView& list = drop_down_.view();
  list.SetVisible(shown);
  list.SetFocusable(shown);
  list.SetHitTestable(shown);
  shown ? list.BringToFront() : list.SendToBack();
}

void CComboBox::Open() {
  FillDropDown();
  if (drop_down_.row_count() == 0) return;
  PlaceDropDown();
  ShowDropDown(true);

  // The list has to lie over the neighbours of the box, and of the row that the box is in.
  raised_[0].view = &view();
  raised_[1].view = view().GetDelegateAncestor();
  for (RaisedView& raised : raised_) {
    if (!raised.view) continue;
    raised.next_sibling = raised.view->GetNextSibling();
    raised.view->BringToFront();
  }
  open_ = true;
  SharedState().row_refresh_enabled = false;
}

void CComboBox::PlaceDropDown() {
  CView& list = drop_down_.view();
  const int below = view().GetHeight() + ScaleY(kGapBelow);
  const int above = -list.GetHeight() - ScaleY(kGapAbove);
  list.SetPosition(0, below);

  const CView* row = view().GetDelegateAncestor();
  const CView* around = row ? row->GetDelegateAncestor() : nullptr;
  if (!keep_inside_ || !around) return;
  const gfx::IntRect room = around->GetBounds();
  if (list.GetBounds().bottom <= room.bottom) return;
  // With too little room on either side, the list covers the box rather than being cut off.
  const int highest = around->GetHeight() >= list.GetHeight() ? room.top : 0;
  list.SetY(std::max(above, highest - view().GetScreenY()));
}

void CComboBox::Close() {
  if (!std::exchange(open_, false)) return;
  ShowDropDown(false);
  for (const RaisedView& raised : raised_) {
    if (raised.view && raised.next_sibling) Lower(*raised.view, *raised.next_sibling);
  }
  if (CView* parent = view().GetParent()) {
    RestoreOrderFrom(*parent);
    NotifyFrom(*parent, NotifyCode::DropDownClosed);
  }
  SharedState().row_refresh_enabled = true;
}

void CComboBox::ButtonEvent(const ActionEvent& event) {
  if (event.code != ControlEvent::Activate) return;
  if (open_) return Close();
  MoveFocusTo(&view());
  Open();
}

void CComboBox::ListEvent(const ActionEvent& event) {
  Close();
  if (event.code == ControlEvent::Activate) Report(event);
}

// ---- Input ----

bool CComboBox::KeyPress(KeyAction action) {
  if (open_) {
    if (action != KeyAction::Left && action != KeyAction::Right) return drop_down_.KeyPress(action);
    Close();
    return true;
  }
  switch (action) {
    case KeyAction::Enter: Open(); return true;
    case KeyAction::Increase:
    case KeyAction::Decrease: FillDropDown(); return drop_down_.KeyPress(action);
    default: return CControlBase::KeyPress(action);
  }
}

void CComboBox::Click(const PointerEvent&) {
  if (!IsActive()) return;
  UpdateAppearance();
  open_ ? Close() : Open();
}

void CComboBox::PointerUpElsewhere(const PointerEvent& event) {
  if (event.target && !event.target->IsWithin(view())) Close();
}

void CComboBox::FocusGained() {
  CControlBase::FocusGained();
  UpdateAppearance();
}

void CComboBox::FocusLost() {
  CControlBase::FocusLost();
  Close();
  UpdateAppearance();
}

}  // namespace toolkit
