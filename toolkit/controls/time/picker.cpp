#include "toolkit/controls/time/picker.h"

#include <algorithm>
#include <iterator>

#include "engine/strings/hii_strings.h"
#include "platform/contains.h"
#include "platform/format.h"
#include "platform/graphics/bitmap.h"
#include "resources/string_id.h"
#include "toolkit/controls/navigation.h"
#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

constexpr int kInitialFieldWidth = 300;
constexpr int kSetLabelX = 30;
constexpr int kCancelLabelX = 15;
// For a button that has no picture to take its size from.
constexpr gfx::IntPoint kPlainButtonSize{90, 28};

// "Set" and "Cancel" take these as they stand.
constexpr std::array kLabelAttributes = {Attr::TextColor,         Attr::FocusedTextColor,
                                         Attr::DisabledTextColor, Attr::HoveredTextColor,
                                         Attr::Background,        Attr::Font,
                                         Attr::TextSize};

// `part` names the button's pictures.
void StyleButton(CButton& button, AttributeList attributes, Attr part,
                 std::span<const Attr> shared = {}) {
  std::vector<Attribute> own;
  std::copy_if(attributes.begin(), attributes.end(), std::back_inserter(own),
               [shared](const Attribute& attribute) { return Contains(shared, attribute.id()); });
  button.ApplyAttributes(own);
  // They show, as the other attributes do, at the button's next UpdateAppearance.
  for (const Attribute& attribute : attributes) {
    if (attribute.id() == part) KeepPictures(button.style().image, attribute);
  }

  const ImageSource& normal = button.style().image.normal;
  const gfx::Bitmap* picture = normal.IsSet() ? normal.Load() : nullptr;
  button.view().SetSize(picture ? picture->width() : kPlainButtonSize.x,
                        picture ? picture->height() : kPlainButtonSize.y);
}

void LabelButton(CButton& button, StringView label, int x) {
  button.SetTitle(label);
  CView& title = button.title().view();
  title.SetPosition(x, (button.view().GetHeight() - title.GetHeight()) / 2);
}

// The attributes that style the panel's parts.
bool StylesPanel(Attr id) {
  return Contains(kLabelAttributes, id) || id == Attr::UpPictures || id == Attr::DownPictures ||
         id == Attr::SetPictures || id == Attr::CancelPictures || id == Attr::ColumnWidth ||
         id == Attr::ColumnHeight;
}

// The low bit asks for every line, the next for breaks inside words.
void SetTextMode(TextStyle& style, int mode) {
  style.multi_line = (mode & 1) != 0;
  style.word_wrap = (mode & 2) == 0;
}

}  // namespace

CPicker::CPicker(CView& parent, gfx::Color field_color)
    : CControlBase(parent),
      field_(CreateControlText(inner_view())),
      panel_(CView::Create(inner_view())),
      layout_(MakeRef<CGridLayout>()) {
  field_.view().SetForegroundColor(field_color);
  field_.view().SetWidth(kInitialFieldWidth);
  field_.view().SetFitHeight(true);

  panel_.SetVisible(false);
  panel_.SetLayout(layout_);
}

// Most pickers are never opened, and the panel's buttons load their pictures when styled.
void CPicker::BuildPanel() {
  if (set_button_) return;
  // The layout makes rows of the children in this order.
  for (int i = 0; i < kColumnCount; ++i) {
    up_buttons_[i] = &CreateButton([this, i] { Step(i, /*up=*/true); });
  }
  for (CTextView*& text : column_texts_) {
    text = &CreateControlText(panel_);
    text->style().horizontal_alignment = Alignment::Center;
  }
  for (int i = 0; i < kColumnCount; ++i) {
    down_buttons_[i] = &CreateButton([this, i] { Step(i, /*up=*/false); });
  }
  set_button_ = &CreateButton([this] { Confirm(); });
  cancel_button_ = &CreateButton([this] { Cancel(); });
  StylePanel(std::exchange(panel_attributes_, {}));
}

CButton& CPicker::CreateButton(std::function<void()> action) {
  auto& button = Create<CButton>(panel_);
  button.SetActionId(this);
  button.SetActionCallback([action = std::move(action)](ActionId, const ActionEvent& event) {
    if (event.code == ControlEvent::Activate) action();
  });
  return button;
}

void CPicker::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    switch (attribute.id()) {
      case Attr::FieldTextMode: SetTextMode(field_.style(), attribute.number()); break;
      case Attr::TextX: field_.view().SetX(attribute.number()); break;
      case Attr::TextRightInset: field_.style().right_inset = attribute.number(); break;
      default: break;
    }
  }
  if (set_button_) {
    StylePanel(attributes);
  } else {
    for (const Attribute& attribute : attributes) {
      if (!StylesPanel(attribute.id())) continue;
      std::erase_if(panel_attributes_,
                    [&](const Attribute& kept) { return kept.id() == attribute.id(); });
      panel_attributes_.push_back(attribute);
    }
  }

  style().ApplyFontTo(field_);
  ChangeBackgroundIfSet(field_.view(), style().background.normal);
  field_.view().SetWidth(view().GetWidth());
  layout_->SetMetrics(style().layout);
  HeightChanged();
}

void CPicker::StylePanel(AttributeList attributes) {
  for (const Attribute& attribute : attributes) ApplyColumnAttribute(attribute);
  StyleButtons(attributes);
  for (CView* column : GetColumnViews()) ChangeBackgroundIfSet(*column, style().background.normal);
}

void CPicker::ApplyColumnAttribute(const Attribute& attribute) {
  switch (attribute.id()) {
    case Attr::ColumnWidth:
      for (CView* column : GetColumnViews()) column->SetWidth(attribute.number());
      return;
    case Attr::ColumnHeight:
      for (CView* column : GetColumnViews()) column->SetHeight(attribute.number());
      return;
    default: return;
  }
}

void CPicker::StyleButtons(AttributeList attributes) {
  for (CButton* button : up_buttons_) StyleButton(*button, attributes, Attr::UpPictures);
  for (CButton* button : down_buttons_) StyleButton(*button, attributes, Attr::DownPictures);
  StyleButton(*set_button_, attributes, Attr::SetPictures, kLabelAttributes);
  StyleButton(*cancel_button_, attributes, Attr::CancelPictures, kLabelAttributes);
}

void CPicker::SetData(Value value) {
  CControlBase::SetData(std::move(value));
  if (!GetData().has_value()) return;
  const String text = ValueToText(GetData(), GetValueKind()).value_or(u"");
  field_.SetText(text);
  if (open_) return;

  const CView& shown = field_.view();
  const auto fitted = [&](int length, int inset) { return text.empty() ? 0 : length + 2 * inset; };
  if (shown.GetFitHeight()) view().SetHeight(fitted(shown.GetHeight(), content_inset().y));
  if (shown.GetFitWidth()) view().SetWidth(fitted(shown.GetWidth(), content_inset().x));
}

void CPicker::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

CView* CPicker::GetContentView() { return &field_.view(); }

void CPicker::UpdateAppearance() {
  if (open_) return;
  const gfx::Color color = style().text[GetLook()];
  ChangeForegroundIfSet(field_.view(), color != 0 ? color : style().text.normal);
}

bool CPicker::KeyPress(KeyAction action) {
  if (open_) return KeyPressWhileOpen(action);
  if (action != KeyAction::Enter) return CControlBase::KeyPress(action);
  if (!IsActive()) return false;
  OpenPickerPopup();
  return true;
}

bool CPicker::KeyPressWhileOpen(KeyAction action) {
  switch (action) {
    case KeyAction::Left: SelectColumn((selected_column_ + kColumnCount - 1) % kColumnCount); break;
    case KeyAction::Right: SelectColumn((selected_column_ + 1) % kColumnCount); break;
    case KeyAction::Up: Step(selected_column_, /*up=*/true); break;
    case KeyAction::Down: Step(selected_column_, /*up=*/false); break;
    case KeyAction::Enter:
      Confirm();
      ClosePickerPopup();  // The owner hears of it a second time.
      break;
    case KeyAction::Escape: ClosePickerPopup(); break;
    default: return false;
  }
  return true;
}

void CPicker::PointerUpElsewhere(const PointerEvent& event) {
  const bool inside = event.target && event.target->IsWithin(view());
  if (IsActive() && open_ && !inside) ClosePickerPopup();
}

void CPicker::FocusGained() {
  CControlBase::FocusGained();
  UpdateAppearance();
}

void CPicker::FocusLost() {
  CControlBase::FocusLost();
  UpdateAppearance();
}

void CPicker::WidthChanged() {
  CControlBase::WidthChanged();
  if (field_.view().GetFitWidth()) return;
  field_.view().SetWidth(inner_view().GetWidth());
  panel_.SetWidth(inner_view().GetWidth());
}

void CPicker::HeightChanged() {
  CControlBase::HeightChanged();
  if (open_) panel_.SetHeight(inner_view().GetHeight());
  if (!field_.view().GetFitHeight()) field_.view().SetHeight(inner_view().GetHeight());
}

void CPicker::OpenPickerPopup() {
  BuildPanel();
  open_ = true;
  Report({.code = ControlEvent::Refresh, .number = kPickerOpened});

  columns_ = ReadColumns(GetTime());
  KeepColumnsInRange();
  ShowColumns();
  ShowPanel(true);
  LabelButton(*set_button_, engine::GetHiiString(StringId::PickerSet), kSetLabelX);
  LabelButton(*cancel_button_, engine::GetHiiString(StringId::Cancel), kCancelLabelX);
  panel_.Relayout();
  view().SetHeight(layout_->content_height() + 2 * content_inset().y);

  InsertIntoFocusOrder(&view(), GetColumnViews());
  SelectColumn(0);
}

// The control keeps its height until its owner next gives it a value.
void CPicker::ClosePickerPopup() {
  if (std::exchange(open_, false)) {
    ShowPanel(false);
    MoveFocusTo(&view());
    RemoveFromFocusOrder(&view(), GetColumnViews());
  }
  Report({.code = ControlEvent::Refresh, .number = kPickerClosed});
}

void CPicker::ShowPanel(bool shown) {
  for (CView& child : panel_.Children()) {
    if (CControlBase* button = Of(&child)) {
      button->SetState(shown ? ControlState::Normal : ControlState::Hidden);
    }
  }
  panel_.SetVisible(shown);
  field_.view().SetVisible(!shown);
}

void CPicker::Confirm() {
  efi::Time time = GetTime();
  WriteColumns(columns_, time);
  CControlBase::SetData(time);
  Report({.code = ControlEvent::Activate, .time = &time});
  ClosePickerPopup();
}

void CPicker::Cancel() {
  Report({.code = ControlEvent::Activate});
  ClosePickerPopup();
}

void CPicker::SelectColumn(int column) {
  selected_column_ = column;
  for (int i = 0; i < kColumnCount; ++i) {
    CView& text = column_texts_[i]->view();
    text.SetGlow(i == column);
    ChangeForegroundIfSet(text, i == column ? style().text.focused : style().text.normal);
  }
  MoveFocusTo(&column_texts_[column]->view());
}

void CPicker::Step(int column, bool up) {
  const auto [first, last] = RangeOf(column, columns_);
  int& value = columns_[column];
  if (up) {
    value = value >= last ? first : value + 1;
  } else {
    value = value <= first ? last : value - 1;
  }
  KeepColumnsInRange();
  ShowColumns();
}

// A bound value may be out of range, and another month or year may have fewer days. The first
// column comes last, since its range depends on the others.
void CPicker::KeepColumnsInRange() {
  for (int column = kColumnCount; column-- > 0;) {
    const auto [first, last] = RangeOf(column, columns_);
    columns_[column] = std::clamp(columns_[column], first, last);
  }
}

void CPicker::ShowColumns() {
  for (int i = 0; i < kColumnCount; ++i) {
    const bool is_last = i == kColumnCount - 1;
    column_texts_[i]->SetText(is_last ? Format(u"%02d", columns_[i])
                                      : Format(u" %02d ", columns_[i]));
  }
}

std::array<CView*, CPicker::kColumnCount> CPicker::GetColumnViews() const {
  return {&column_texts_[0]->view(), &column_texts_[1]->view(), &column_texts_[2]->view()};
}

efi::Time CPicker::GetTime() const { return GetData().time() ? *GetData().time() : efi::Time{}; }

}  // namespace toolkit
