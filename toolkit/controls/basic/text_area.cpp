#include "toolkit/controls/basic/text_area.h"

#include <algorithm>

#include "toolkit/controls/basic/number_range.h"
#include "toolkit/core/input/input_panel.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/upcalls.h"

namespace toolkit {
namespace {

constexpr float kLineGap = 26;
// A click counts for the place this far to its left and above it.
constexpr gfx::IntPoint kClickOffset{15, 5};

}  // namespace

CTextArea::CTextArea(CView& parent)
    : CControlBase(parent), text_view_(CreateControlText(inner_view())) {
  TextStyle& text_style = text_view_.style();
  text_style.vertical_alignment = Alignment::Start;
  text_style.spacing_extra = kLineGap;
  text_style.caret_shown = true;
}

void CTextArea::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  CView& text = text_view_.view();
  for (const Attribute& attribute : attributes) {
    if (attribute.id() == Attr::TextX) text.SetX(attribute.number());
    if (attribute.id() == Attr::VAlign) {
      text_view_.style().vertical_alignment = attribute.as<Alignment>();
    }
  }
  text_view_.style().right_inset = 2 * (view().GetMarginX() + text.GetX());
  style().ApplyFontTo(text_view_);
  ChangeForegroundIfSet(text, style().text.normal);
  AdoptViewBackground();
}

void CTextArea::SetData(Value value) {
  const String text = ValueToText(value, GetValueKind(), DisplayOf(GetOptionTable())).value_or(u"");
  CControlBase::SetData(std::move(value));
  buffer_ = text.substr(0, GetCapacity());
  caret_ = std::min(caret_, buffer_.size());
  text_view_.style().caret_index = caret_;
  text_view_.SetText(text);

  const CView& shown = text_view_.view();
  if (shown.GetFitHeight()) view().SetHeight(shown.GetHeight() + 2 * content_inset().y);
  if (shown.GetFitWidth()) view().SetWidth(shown.GetWidth() + 2 * content_inset().x);
}

void CTextArea::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

CView* CTextArea::GetContentView() { return &text_view_.view(); }

void CTextArea::UpdateAppearance() {
  const Look look = GetState() == ControlState::Disabled ? Look::Disabled
                    : IsFocused()                        ? Look::Focused
                                                         : Look::Normal;
  const gfx::Color background = style().background[look];
  if (background != 0 || look == Look::Normal) ChangeBackground(view(), background);
  ChangeForegroundIfSet(text_view_.view(), style().text[look]);
}

bool CTextArea::KeyPress(KeyAction action) {
  switch (action) {
    case KeyAction::Tab: return false;
    case KeyAction::Left: caret_ -= caret_ > 0; break;
    case KeyAction::Right: caret_ += caret_ < buffer_.size(); break;
    case KeyAction::Up: MoveCaretByLine(/*up=*/true); break;
    case KeyAction::Down: MoveCaretByLine(/*up=*/false); break;
    case KeyAction::Backspace:
      if (caret_ > 0) buffer_.erase(--caret_, 1);
      break;
    default: return TypeCharacter();
  }
  ShowBuffer();
  return true;
}

void CTextArea::Click(const PointerEvent& event) {
  if (!IsActive()) return;
  ShowBuffer();
  const TextBlock& block = text_view_.LayOut();
  const auto line = std::ranges::find_if(block.lines, [&](const TextLine& candidate) {
    return candidate.baseline >= event.y - kClickOffset.y;
  });
  caret_ = line == block.lines.end()
               ? buffer_.size()
               : NearestCharIndexAtX(block, line - block.lines.begin(), event.x - kClickOffset.x);
  ShowBuffer();
  (void)ShowInputPanel(InputPanelKind::Text);  // Typing goes on from the keyboard without it.
  UpdateAppearance();
}

void CTextArea::PointerUpElsewhere(const PointerEvent&) {
  const InputPanelWindow* panel = GetInputPanelWindow();
  if (IsActive() && !(panel && panel->IsPressed())) HideInputPanel();
}

void CTextArea::FocusGained() {
  CControlBase::FocusGained();
  ShowCaret(true);
  UpdateAppearance();
}

void CTextArea::FocusLost() {
  CControlBase::FocusLost();
  Commit();
  ShowCaret(false);
  UpdateAppearance();
  HideInputPanel();
}

void CTextArea::WidthChanged() {
  CControlBase::WidthChanged();
  if (!text_view_.view().GetFitWidth()) text_view_.view().SetWidth(inner_view().GetWidth());
}

void CTextArea::HeightChanged() {
  CControlBase::HeightChanged();
  if (!text_view_.view().GetFitHeight()) text_view_.view().SetHeight(inner_view().GetHeight());
}

size_t CTextArea::GetCapacity() const {
  const ValueKind kind = GetValueKind();
  if (IsNumberKind(kind)) {
    const auto* limits = std::get_if<NumberLimits>(&GetOptionTable());
    return limits ? NumberRange{*limits, kind}.GetTextLength() : 0;
  }
  const auto* limits = std::get_if<TextLimits>(&GetOptionTable());
  const bool editable = kind == ValueKind::Text || kind == ValueKind::Password;
  return limits && editable ? limits->maximum_length : 0;
}

bool CTextArea::TypeCharacter() {
  const bool has_room = buffer_.size() < GetCapacity();
  if (GetKeyScanCode() != ScanCode{} || !has_room) return true;
  const char16_t character = GetKeyChar();
  if (character == 0) return false;

  buffer_.insert(caret_++, 1, character == u'\r' ? u'\n' : character);
  ShowBuffer();
  if (CountLines() > kMaxLines) {
    buffer_.erase(--caret_, 1);
    ShowBuffer();
    upcall::ShowLineLimitWarning();
  }
  return true;
}

void CTextArea::MoveCaretByLine(bool up) {
  ShowBuffer();
  const TextBlock& block = text_view_.LayOut();
  const size_t caret = std::min(caret_, block.text.size());
  const size_t lines_begun =
      std::ranges::count_if(block.lines, [&](const TextLine& line) { return line.start <= caret; });
  if (up ? lines_begun <= 1 : lines_begun == block.lines.size()) return;

  const size_t line = lines_begun - 1;
  const size_t start = block.lines[line].start;
  const int x = MeasureText(StringView{block.text}.substr(start, caret - start), block.paint);
  caret_ = NearestCharIndexAtX(block, up ? line - 1 : line + 1, x);
}

int CTextArea::CountLines() {
  return CountTextLines(text_view_.LayOut()) + buffer_.ends_with(u'\n');
}

void CTextArea::ShowBuffer() {
  text_view_.style().caret_index = caret_;
  text_view_.SetText(buffer_);
  text_view_.view().MarkDirty();  // The caret may have moved in the same text.
}

void CTextArea::ShowCaret(bool shown) {
  text_view_.style().caret_shown = shown;
  text_view_.view().MarkDirty();
}

void CTextArea::Commit() {
  if (buffer_.empty() || !GetData().has_value()) return;
  Value edited = TextToValue(buffer_, GetValueKind(), DisplayOf(GetOptionTable()));
  if (const uint64_t* number = edited.number()) edited = ReadValueOfKind(*number, GetValueKind());
  if (edited.has_value()) CControlBase::SetData(std::move(edited));
}

}  // namespace toolkit
