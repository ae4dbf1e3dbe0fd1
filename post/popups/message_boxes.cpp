#include "post/popups/message_boxes.h"

#include <algorithm>
#include <memory>

#include "post/input/key_reader.h"
#include "post/post_state.h"
#include "post/text/console.h"

namespace post {
namespace {

struct InfoBox {
  explicit InfoBox(const MessageBoxContent& content) : box(content) {}

  MessageBoxControl box;
  Event timer;
  PostState shown_in = engine::State().post_state;
};

void OnInfoBoxTimer(efi::EventHandle, void* context) {
  const std::unique_ptr<InfoBox> info{static_cast<InfoBox*>(context)};
  // Once setup or a loader has the screen, the old picture must not come back over it.
  const PostState now = engine::State().post_state;
  if (now != info->shown_in && now >= PostState::SetupRequested) info->box.LeaveOnScreen();
}

Status UpdateProgressBox(MessageBoxControl& box, const char16_t* message, uint64_t percent,
                         KeyCombination* key) {
  box.SetPercent(percent);
  if (message) box.SetMessage(message);
  TRY(box.Paint());
  if (const auto pressed = ReadKey(); pressed && key) *key = pressed->combination();
  return Status::Success;
}

}  // namespace

uint8_t ShowSimpleMessageBox(StringView title, StringView message, MessageBoxType type) {
  using enum PopupBackdrop::Restore;
  const bool on_post_screen = engine::State().post_state == PostState::TextScreen;
  MessageBoxControl box{{.title = String{title}, .message = String{message}, .type = type},
                        on_post_screen ? Always : GraphicsOnly};
  return RunMessageBoxLoop(box);
}

Status RunTimedInfoBox(StringView title, StringView message, uint64_t seconds,
                       efi::EventHandle* timer) {
  auto info = std::make_unique<InfoBox>(
      MessageBoxContent{.title = String{title}, .message = String{message}});
  TRY(info->box.Paint());
  if (seconds == 0) {
    info->box.LeaveOnScreen();
    return Status::Success;
  }
  info->timer =
      TRY(Event::Timer(efi::TimerDelay::Relative, Seconds(seconds), OnInfoBoxTimer, info.get()));
  const InfoBox* owned_by_timer = info.release();
  if (timer) *timer = owned_by_timer->timer.Get();
  return Status::Success;
}

OptionBoxOutcome RunOptionMessageBox(const MessageBoxContent& content, bool clear_screen,
                                     std::span<const KeyCombination> accepted_keys) {
  OptionBoxOutcome outcome;
  MessageBoxControl box{content};
  box.SetNotify([&outcome](UiObject&, const NotifyRecord& record) {
    outcome.button = static_cast<uint8_t>(std::get<notify::Answered>(record).index);
  });
  if (clear_screen) ClearScreenAndConsole();
  (void)box.Paint();  // It fails only for a hidden box, which this is not.

  InputActionSource input;
  while (!outcome.button && !outcome.key) {
    ActionRecord& action = input.NextAction();
    if (!action.IsKey()) continue;
    const auto accepted = std::find_if(accepted_keys.begin(), accepted_keys.end(),
                                       [&](const KeyCombination& key) { return action.Is(key); });
    if (accepted != accepted_keys.end()) outcome.key = *accepted;
    (void)box.OnAction(action);  // A key that the box does not take is dropped.
    if (accepted_keys.empty() && !box.HasButtonRow()) break;
  }
  return outcome;
}

Status RunProgressBox(ProgressOperation operation, const char16_t* title, const char16_t* message,
                      const char16_t* footer, uint64_t percent, void** box, KeyCombination* key) {
  if (!box) return Status::InvalidParameter;
  switch (operation) {
    case ProgressOperation::Open: {
      auto* opened = new MessageBoxControl{{.title = TextOrEmpty(title),
                                            .message = TextOrEmpty(message),
                                            .type = MessageBoxType::Progress,
                                            .footer = TextOrEmpty(footer)}};
      *box = opened;
      return opened->Paint();
    }
    case ProgressOperation::Update:
      if (!*box) return Status::Unsupported;
      return UpdateProgressBox(*static_cast<MessageBoxControl*>(*box), message, percent, key);
    case ProgressOperation::Close:
      delete static_cast<MessageBoxControl*>(std::exchange(*box, nullptr));
      break;
  }
  return Status::Success;
}

}  // namespace post
