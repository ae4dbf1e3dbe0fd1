#pragma once

#include <cstdint>
#include <vector>

#include "engine/message_templates.h"
#include "platform/protocols/post_manager.h"
#include "post/widgets/memo_control.h"
#include "post/widgets/popup_backdrop.h"
#include "post/widgets/popup_window.h"

namespace post {

struct MessageBoxContent {
  String title{};
  String message{};
  MessageBoxType type = MessageBoxType::NoButtons;
  String footer{};
  uint32_t colour_kind = message_box_flags::kNormal;
  std::vector<String> own_labels{};
};

// A message with a row of buttons or a progress bar. Enter and Esc report Answered.
class MessageBoxControl : public PopupWindow {
 public:
  explicit MessageBoxControl(const MessageBoxContent& content,
                             PopupBackdrop::Restore restore = PopupBackdrop::Restore::GraphicsOnly);

  // Also flushes the screen.
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

  // The box keeps its size.
  void SetMessage(String message) { memo_.SetText(std::move(message)); }
  void SetPercent(uint64_t percent);
  // The box stays on the screen when the object ends.
  void LeaveOnScreen() { backdrop_.Abandon(); }

  bool HasButtonRow() const { return type_ != MessageBoxType::NoButtons; }

 private:
  MessageBoxType ButtonSet() const;
  void LayOut(StringView message);
  int WidthForButtons() const;
  int ButtonColumn(size_t button) const;
  void DrawMessageBoxButtons() const;
  void DrawProgressBar() const;

  MemoControl memo_;
  MessageBoxType type_;
  String footer_;
  std::vector<String> labels_;
  uint8_t selected_ = 0;
  int percent_ = 0;
  // Last, so that it puts the screen back while the rest of the box still stands.
  PopupBackdrop backdrop_;
};

// Feeds the box with input until it answers.
uint8_t RunMessageBoxLoop(MessageBoxControl& box);

uint8_t ShowMessageBoxTemplate(const engine::MessageBoxTemplate& texts, MessageBoxType type);

}  // namespace post
