#include "post/widgets/message_box_control.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "platform/format.h"
#include "post/post_state.h"
#include "post/screen/graphics_modes.h"
#include "post/text/attributes.h"
#include "post/text/console.h"
#include "post/text/text_layout.h"
#include "resources/string_id.h"

namespace post {
namespace {

constexpr int kMinWidth = 8;
constexpr int kMaxWidth = 45;
constexpr int kButtonLabelWidth = 10;
constexpr int kButtonRows = 2;  // The buttons and the line above them.
constexpr int kFull = 100;      // Percent.
constexpr uint8_t kBarForeground = Foreground(efi::TextColor::Cyan);
// A message box's type: the button set in bits 0-3, the message's alignment above them.
constexpr uint8_t kButtonSetBits = 0x0F;
constexpr int kAlignmentShift = 4;

uint8_t AttributeOfKind(uint32_t colour_kind) {
  using enum efi::TextColor;
  switch (colour_kind) {
    case message_box_flags::kLight: return kFieldAttribute;
    case message_box_flags::kSuccess: return efi::TextAttribute(White, Green);
    case message_box_flags::kWarning:
    case message_box_flags::kCritical: return efi::TextAttribute(White, Red);
    case message_box_flags::kHelp:
    case message_box_flags::kQuery: return efi::TextAttribute(White, LightGray);
    default: return kPopupAttribute;
  }
}

String Label(StringId id) {
  return String{CutToColumns(engine::GetHiiString(id), kButtonLabelWidth)};
}

std::vector<String> LabelsOf(MessageBoxType button_set, const std::vector<String>& own_labels) {
  switch (button_set) {
    case MessageBoxType::OkCancel: return {Label(StringId::Ok), Label(StringId::Cancel)};
    case MessageBoxType::YesNo: return {Label(StringId::Yes), Label(StringId::No)};
    case MessageBoxType::OwnLabels: return own_labels;
    case MessageBoxType::Progress: return {};
    default: return {Label(StringId::Ok)};
  }
}

// The most cells, up to `room`, among which the percentages divide (all but) evenly.
int BarCells(int room) {
  int cells = std::clamp(room, 1, kFull - 1);
  while (kFull % cells != 0 && (kFull - 1) % cells != 0 && (kFull - 2) % cells != 0) --cells;
  return cells;
}

}  // namespace

MessageBoxControl::MessageBoxControl(const MessageBoxContent& content,
                                     PopupBackdrop::Restore restore)
    : type_(content.type), footer_(content.footer), backdrop_(restore, [this] { Paint(); }) {
  if (engine::State().post_state == PostState::Booting) {
    ClearGraphicsScreen();
    ClearScreenAndConsole();
  }
  title_ = content.title;
  if (HasButtonRow()) labels_ = LabelsOf(ButtonSet(), content.own_labels);

  const uint8_t colours = AttributeOfKind(content.colour_kind);
  SetColors(colours & kForegroundBits, colours & kBackgroundBits);
  memo_.SetColors(foreground_, background_);
  memo_.SetText(content.message);
  if (Failed(memo_.SetAlignment(
          static_cast<Alignment>(std::to_underlying(type_) >> kAlignmentShift)))) {
    memo_.SetAlignment(Alignment::Centre);
  }
  LayOut(content.message);
}

Status MessageBoxControl::Paint() {
  TRY(PopupWindow::Paint());
  if (HasButtonRow()) DrawMessageBoxButtons();
  memo_.MoveTo(area_.column + 1, area_.row + 2);
  memo_.Paint();
  if (!footer_.empty() && labels_.empty()) {
    DrawPopupLine(area_.bottom() - 1, Abbreviate(footer_, area_.width - kPadding));
  }
  MarkRowsDirty(area_.row, area_.bottom());
  FlushScreen();
  return Status::Success;
}

Handled MessageBoxControl::OnAction(ActionRecord& action) {
  if (!action.IsKey()) return Handled::No;
  switch (action.Meaning()) {
    case KeyAction::Left:
      if (selected_ > 0) --selected_;
      return HandledUnlessFailed(Paint());
    case KeyAction::Right:
      if (selected_ + 1u < labels_.size()) ++selected_;
      return HandledUnlessFailed(Paint());
    case KeyAction::Enter:
      if (HasButtonRow()) Report(notify::Answered{selected_});
      return Handled::Yes;
    case KeyAction::Escape:
      Report(notify::Answered{kAnswerCancel});
      action.Clear();
      return Handled::Yes;
    default: return Handled::Yes;
  }
}

void MessageBoxControl::SetPercent(uint64_t percent) {
  percent_ = static_cast<int>(std::min<uint64_t>(percent, kFull));
}

MessageBoxType MessageBoxControl::ButtonSet() const {
  return static_cast<MessageBoxType>(std::to_underlying(type_) & kButtonSetBits);
}

void MessageBoxControl::LayOut(StringView message) {
  int width = std::max(WidestLineColumns(message), TextColumns(title_)) + kPadding;
  if (TextColumns(footer_) > width - kPadding) width = TextColumns(footer_) + 2 * kPadding;
  width = std::clamp(std::max(width, WidthForButtons()), kMinWidth, kMaxWidth);

  // The frame, and a blank row above and below the message.
  const int other_rows = 4 + (HasButtonRow() ? kButtonRows : 0);
  memo_.Resize(width - 2, 0);
  const int lines = std::min(memo_.CountLines().value_or(0), ScreenRows() - 2 - other_rows);
  memo_.Resize(width - 2, lines + 1);
  Resize(width, lines + other_rows);
}

// The least width at which the labels do not run into each other.
int MessageBoxControl::WidthForButtons() const {
  int widest = 0;
  for (const String& label : labels_) widest = std::max(widest, TextColumns(label));
  return (widest + 1) * (static_cast<int>(labels_.size()) + 1);
}

int MessageBoxControl::ButtonColumn(size_t button) const {
  if (labels_.size() == 1) return area_.column + (area_.width - TextColumns(labels_[0])) / 2;
  return area_.column + area_.width / 3 * static_cast<int>(button + 1) - 2;
}

void MessageBoxControl::DrawMessageBoxButtons() const {
  DrawSeparator(area_.column, area_.bottom() - 3, area_.width);
  if (ButtonSet() == MessageBoxType::Progress) return DrawProgressBar();

  const int row = area_.bottom() - 2;
  for (size_t i = 0; i < labels_.size(); ++i) {
    const uint8_t colours = i == selected_ ? kHighlightAttribute : attribute();
    if (ButtonSet() == MessageBoxType::OwnLabels) {
      const int slot = (area_.width - 2) / static_cast<int>(labels_.size());
      const int left = area_.column + 1 + slot * static_cast<int>(i);
      DrawAlignedText(left, left + slot, row, Alignment::Centre, labels_[i], colours);
    } else {
      DrawText(ButtonColumn(i), row, labels_[i], colours);
    }
  }
}

void MessageBoxControl::DrawProgressBar() const {
  DrawAlignedText(area_.column, area_.right(), area_.bottom() - 3, Alignment::Centre,
                  Format(u"%d%%", percent_));
  const int room = area_.width - 2;
  const int blocks = percent_ == kFull ? room : std::min(percent_ / (kFull / BarCells(room)), room);
  DrawText(area_.column + 1, area_.bottom() - 2, String(blocks, glyph::kBlock),
           background_ | kBarForeground);
}

uint8_t RunMessageBoxLoop(MessageBoxControl& box) {
  uint8_t answer = kNoAnswer;
  box.SetNotify([&answer](UiObject&, const NotifyRecord& record) {
    answer = static_cast<uint8_t>(std::get<notify::Answered>(record).index);
  });
  InputActionSource input;
  box.Paint();
  while (answer == kNoAnswer) box.OnAction(input.NextAction());
  box.SetNotify(nullptr);
  return answer;
}

uint8_t ShowMessageBoxTemplate(const engine::MessageBoxTemplate& texts, MessageBoxType type) {
  const efi::HiiHandle strings = texts.handle ? texts.handle : engine::EngineHiiHandle();
  MessageBoxControl box{{.title = engine::GetHiiString(strings, texts.title),
                         .message = engine::GetHiiString(strings, texts.message),
                         .type = type}};
  return RunMessageBoxLoop(box);
}

}  // namespace post
