#include "toolkit/controls/basic/edit_box.h"

#include <algorithm>

#include "platform/text.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/input/input_panel.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/upcalls.h"

namespace toolkit {
namespace {

constexpr char16_t kMaskCharacter = u'*';

// Offers a key to the ancestors of a view, as the focus manager does.
bool OfferKeyAbove(const CView& view, KeyAction action) {
  for (CView* above = view.GetParent(); above; above = above->GetParent()) {
    if (above->OnKey(action)) return true;
  }
  return false;
}

}  // namespace

CEditBox::CEditBox(CView& parent)
    : CControlBase(parent), text_view_(CreateControlText(inner_view())) {
  text_view_.style().vertical_alignment = Alignment::Start;
  frame().fill = style().fill.normal;
  frame().border = style().border.normal;
  view().SetFrameFill(true);
  view().SetFrameBorder(true);
  view().SetGlow(true);
}

CView* CEditBox::GetContentView() { return &text_view_.view(); }

void CEditBox::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  CView& text = text_view_.view();
  for (const Attribute& attribute : attributes) {
    switch (attribute.id()) {
      case Attr::VAlign: text_view_.style().vertical_alignment = attribute.as<Alignment>(); break;
      case Attr::TextX: text.SetX(attribute.number()); break;
      case Attr::ConfirmOnChange: confirm_on_change_ = attribute.flag(); break;
      default: break;
    }
  }
  style().ApplyFontTo(text_view_);
  if (IsCentered()) text.SetFitHeight(true);
  ChangeForegroundIfSet(text, style().text.normal);
  AdoptViewBackground();
  WidthChanged();
}

void CEditBox::SetData(Value value) {
  CControlBase::SetData(std::move(value));
  editing_ = false;
  continues_after_step_ = false;
  if (IsNumber()) {
    Commit(ValueToText(GetData(), GetValueKind(), DisplayOf(GetOptionTable())).value_or(u""));
  } else {
    Commit(GetData().text() ? StringView{*GetData().text()} : u"");
  }
  const CView& text = text_view_.view();
  if (text.GetFitHeight() && !IsCentered())
    view().SetHeight(text.GetHeight() + 2 * content_inset().y);
  if (text.GetFitWidth()) view().SetWidth(text.GetWidth() + 2 * content_inset().x);
}

bool CEditBox::IsCentered() const {
  return text_view_.style().vertical_alignment == Alignment::Center;
}

void CEditBox::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

void CEditBox::UpdateAppearance() {
  CControlBase::UpdateAppearance();
  const Look look = GetLook() == Look::HoveredFocused ? Look::Hovered : GetLook();
  ChangeForegroundIfSet(text_view_.view(), style().text[look]);
  const gfx::Color background = style().background[look];
  if (background != 0 || look == Look::Normal) ChangeBackground(view(), background);
}

void CEditBox::WidthChanged() {
  CControlBase::WidthChanged();
  CView& text = text_view_.view();
  if (!text.GetFitWidth()) text.SetWidth(std::max(inner_view().GetWidth() - text.GetX(), 0));
}

void CEditBox::HeightChanged() {
  CControlBase::HeightChanged();
  if (!text_view_.view().GetFitHeight()) text_view_.view().SetHeight(inner_view().GetHeight());
  CenterTextIfAsked(text_view_);
}

// ---- Limits ----

std::optional<NumberRange> CEditBox::GetRange() const {
  const auto* limits = std::get_if<NumberLimits>(&GetOptionTable());
  if (!limits || !IsNumber()) return std::nullopt;
  return NumberRange{*limits, GetValueKind()};
}

TextLimits CEditBox::GetTextLimits() const {
  const auto* limits = std::get_if<TextLimits>(&GetOptionTable());
  return limits && (IsText() || IsPassword()) ? *limits : TextLimits{};
}

size_t CEditBox::GetCapacity() const {
  if (!GetData().has_value()) return 0;
  const auto range = GetRange();
  return range ? range->GetTextLength() : GetTextLimits().maximum_length;
}

// ---- Typing ----

bool CEditBox::KeyPress(KeyAction action) {
  switch (action) {
    case KeyAction::Enter: return Confirm();
    case KeyAction::Backspace: return DeleteCharacter();
    case KeyAction::Space: return TypeSpace();
    case KeyAction::Increase:
    case KeyAction::Decrease:
      if (IsPassword()) return TypeCharacter(action);
      Step(action);
      return false;
    default: return TypeCharacter(action);
  }
}

bool CEditBox::TypeCharacter(KeyAction action) {
  char16_t character = GetKeyChar();
  const bool replaces_text = confirm_on_change_ && !editing_ && !continues_after_step_;
  const size_t position = replaces_text ? 0 : buffer_.size();
  if (GetKeyScanCode() != ScanCode::None || character < u' ' || position >= GetCapacity()) {
    return CControlBase::KeyPress(action);
  }
  if (IsNumber()) {
    const bool is_hex = DisplayOf(GetOptionTable()) == NumberDisplay::Hex;
    if (is_hex ? !HexDigitValue(character) : !IsDigit(character)) return true;
    character = ToUpper(character);
  }

  Report({ControlEvent::Editing});
  if (replaces_text) buffer_.Clear();
  editing_ = true;
  continues_after_step_ = false;
  if (IsPassword()) Report({.code = EventOfKey(action), .key = &character});
  const bool accepted = character != 0 && character != kRefusedKey;
  if (accepted && buffer_.size() < GetCapacity()) buffer_.PushBack(character);
  ShowBuffer();
  return accepted;
}

bool CEditBox::TypeSpace() {
  if (!IsText() || buffer_.size() >= GetCapacity()) return false;
  editing_ = true;
  buffer_.PushBack(u' ');
  ShowBuffer();
  return true;
}

bool CEditBox::DeleteCharacter() {
  if (buffer_.empty() || GetCapacity() == 0) return false;
  if (!editing_) Report({ControlEvent::Editing});
  if (!buffer_.empty()) buffer_.PopBack();
  editing_ = true;
  ShowBuffer();
  if (IsPassword()) {
    char16_t character = GetKeyChar();
    Report({.code = EventOfKey(KeyAction::Backspace), .key = &character});
  }
  return true;
}

void CEditBox::Step(KeyAction action) {
  const bool up = action == KeyAction::Increase;
  if (IsNumber()) {
    StepNumber(up);
  } else if (confirm_on_change_) {
    // The driver behind the text does the stepping, and asks which key it was.
    const ScopedValue key{SharedState().input_state,
                          up ? InputState::Increase : InputState::Decrease};
    Confirm();
    continues_after_step_ = true;
  } else {
    TypeCharacter(action);
  }
}

void CEditBox::StepNumber(bool up) {
  const auto range = GetRange();
  if (!range || committed_.empty()) return;
  Report({ControlEvent::Editing});
  const auto number = range->FromText(committed_.View());
  if (!number) return;
  Commit(range->ToText(up ? range->StepUp(*number) : range->StepDown(*number)));
  if (confirm_on_change_) Confirm();
}

// ---- Confirming ----

bool CEditBox::Confirm() {
  if (GetCapacity() == 0) return false;
  // First, since what follows can take the focus away, and that would confirm again.
  editing_ = false;
  HideInputPanel();
  if (IsPassword()) return ConfirmPassword();
  IsNumber() ? ConfirmNumber() : ConfirmText();
  return true;
}

void CEditBox::ConfirmIfEdited() {
  if (confirm_on_change_ && editing_) Confirm();
}

bool CEditBox::ConfirmPassword() {
  const SecretText password = buffer_;
  const bool wanted = GetActionId() && upcall::WantsWholePassword(GetActionId());
  const bool moved_on = OfferKeyAbove(view(), KeyAction::Down);
  if (wanted) Report({.code = ControlEvent::Activate, .text = password.View()});
  return moved_on;
}

void CEditBox::ConfirmText() {
  const TextLimits limits = GetTextLimits();
  if (buffer_.size() < limits.minimum_length || buffer_.size() > limits.maximum_length) {
    return Restore();
  }
  // A copy, since the owner may answer with SetData.
  const SecretText text = buffer_;
  committed_ = text;
  Report({.code = ControlEvent::Activate, .text = text.View()});
}

void CEditBox::ConfirmNumber() {
  const NumberRange range = *GetRange();
  const auto entered = range.FromText(buffer_.View());
  if (!entered || !range.Contains(*entered)) {
    Restore();
    return upcall::ShowInvalidInputRange(GetActionId());
  }
  if (!view().IsFocusable()) return Restore();
  const uint64_t number = range.RoundDown(*entered);
  Commit(range.ToText(number));
  Report({.code = ControlEvent::Activate, .number = number});
}

void CEditBox::Commit(StringView text) {
  committed_.Assign(text);
  Restore();
}

void CEditBox::Restore() {
  // A number is never cut: that would make it another one.
  const size_t capacity = IsNumber() ? 0 : GetCapacity();
  buffer_.Assign(capacity == 0 ? committed_.View() : committed_.View().substr(0, capacity));
  ShowBuffer();
}

void CEditBox::ShowBuffer() {
  if (IsPassword()) {
    text_view_.SetText(String(buffer_.size(), kMaskCharacter));
  } else {
    text_view_.SetText(buffer_.View());
  }
  CenterTextIfAsked(text_view_);
}

// ---- The pointer and the focus ----

void CEditBox::Click(const PointerEvent&) {
  if (!IsActive()) return;
  const InputPanelKind number_kind = DisplayOf(GetOptionTable()) == NumberDisplay::Hex
                                         ? InputPanelKind::Hexadecimal
                                         : InputPanelKind::Decimal;
  // The panel is optional.
  static_cast<void>(ShowInputPanel(IsNumber() ? number_kind : InputPanelKind::Text));
  UpdateAppearance();
}

void CEditBox::PointerUpElsewhere(const PointerEvent&) {
  if (!IsActive()) return;
  const InputPanelWindow* panel = GetInputPanelWindow();
  if (!panel || !panel->IsPressed()) HideInputPanel();
  ConfirmIfEdited();
  UpdateAppearance();
}

void CEditBox::FocusGained() {
  CControlBase::FocusGained();
  UpdateAppearance();
}

void CEditBox::FocusLost() {
  CControlBase::FocusLost();
  continues_after_step_ = false;
  if (buffer_.empty()) Restore();
  ConfirmIfEdited();
  UpdateAppearance();
  HideInputPanel();
}

}  // namespace toolkit
