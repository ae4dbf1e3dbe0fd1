#include "frontend/dialogs/message_box.h"

#include <algorithm>
#include <array>
#include <vector>

#include "frontend/dialogs/message_actions.h"
#include "frontend/elements/window.h"
#include "resources/string_id.h"
#include "resources/styles/message_box.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/loop/timer.h"
#include "toolkit/core/view/frame_buffer.h"
#include "toolkit/core/view/view.h"

namespace frontend {
namespace {

namespace box = style::message_box;

enum class Buttons : uint8_t { Ok, OkCancel, YesNo };

struct Content {
  Text title;
  Text message;
  Buttons buttons = Buttons::OkCancel;
  MessageAction action = MessageAction::Close;
  uint64_t closes_after_seconds = 0;  // 0: only a button closes it
};

// A box that runs modally. Each keeps its own answer, so that closing a box inside it answers only
// the inner one.
struct ModalBox {
  uint8_t answer = kAnswerCancel;
  bool done = false;
};

struct MessageBoxState {
  Window window{Window::Kind::Overlay, Window::InputPanel::Yes};
  std::optional<Content> shown;     // What the window holds.
  std::vector<ModalBox*> modal;     // The innermost last.
  toolkit::CCallbackTimer closing;  // Of a box that goes by itself.
};

MessageBoxState& Box() {
  // The box's own state, made on first use and reached only through this function.
  static MessageBoxState state;
  return state;
}

Text EngineText(efi::HiiHandle handle, StringId id) { return handle ? Text{handle, id} : Text{id}; }

Buttons ButtonsOf(MessageBoxType type) {
  constexpr uint8_t kButtonSet = 0x0F;
  switch (static_cast<MessageBoxType>(std::to_underlying(type) & kButtonSet)) {
    case MessageBoxType::Ok: return Buttons::Ok;
    case MessageBoxType::YesNo: return Buttons::YesNo;
    default: return Buttons::OkCancel;
  }
}

void OnOk(MessageAction action);
void OnCancel(MessageAction action);

void Build(const Content& content) {
  const bool single = content.buttons == Buttons::Ok;
  const bool yes_no = content.buttons == Buttons::YesNo;
  const MessageAction action = content.action;
  // clang-format off
  Box().window.Build(Popup(style::kFullScreen, {.on_escape = [action] { OnCancel(action); }}, {
      Image(style::kVeil),
      Image(box::kBand),
      Image(box::kBandRule),
      Label(box::kTitle, content.title),
      Label(box::kMessage, content.message),
      Button(single ? box::kOnlyButton : box::kOk, yes_no ? StringId::Yes : StringId::Ok,
             [action] { OnOk(action); }),
      OnlyIf(!single, Button(box::kCancel, yes_no ? StringId::No : StringId::Cancel,
                             [action] { OnCancel(action); })),
  }));
  // clang-format on
}

// In design pixels; 0 for a node without a control.
int DesignHeight(const ElementNode* node) {
  const toolkit::CView* view = node ? node->view() : nullptr;
  if (!view) return 0;
  const int screen = std::max(toolkit::GuiScreenHeight(), 1);
  return (view->GetHeight() * toolkit::kDesignHeight + screen - 1) / screen;
}

// Where the parts of a band stand that is as tall as its texts, centred on the screen.
struct BandLayout {
  int top = 0;
  int height = 0;
  int message = 0;
  int buttons = 0;
};

BandLayout MeasureBand() {
  const Window& window = Box().window;
  const int title = DesignHeight(window.FindNodeByKey(box::kTitle));
  const int message = DesignHeight(window.FindNodeByKey(box::kMessage));
  BandLayout band;
  band.height = box::kTopGap + title + box::kMessageGap + message + box::kButtonGap +
                box::kButtonHeight + box::kBottomGap;
  band.top = std::max((toolkit::kDesignHeight - band.height) / 2, 0);
  band.message = band.top + box::kTopGap + title + box::kMessageGap;
  band.buttons = band.top + band.height - box::kBottomGap - box::kButtonHeight;
  return band;
}

// Before the controls are made, so that each is laid out once.
void PlaceBand(const BandLayout& band) {
  const Window& window = Box().window;
  const auto place = [&window](StyleKey key, int y) {
    if (ElementNode* node = window.FindNodeByKey(key)) node->SetAttribute({style::Attr::Y, y});
  };
  place(box::kBand, band.top);
  if (ElementNode* node = window.FindNodeByKey(box::kBand))
    node->SetAttribute({style::Attr::Height, band.height});
  place(box::kBandRule, band.top);
  place(box::kTitle, band.top + box::kTopGap);
  place(box::kMessage, band.message);
  // Keys, not copies of the styles: a key names the constant itself.
  for (const StyleKey button : std::array<StyleKey, 3>{box::kOk, box::kCancel, box::kOnlyButton})
    place(button, band.buttons);
}

// A box that goes by itself does what its Ok does, unless another box took its place.
void CloseAfter(uint64_t seconds) {
  MessageBoxState& state = Box();
  state.closing.Stop();
  if (seconds == 0) return;
  const int ticks = static_cast<int>(seconds) * toolkit::kTimerTicksPerSecond;
  (void)state.closing.Start(ticks, [] {
    MessageBoxState& box = Box();
    box.closing.Stop();
    if (box.shown && Windows().shown == &box.window) OnOk(box.shown->action);
  });
}

// The texts' heights are known once they are laid out: the box is built a second time to fit them.
void Show(const Content& content) {
  Box().shown = content;
  CloseAfter(content.closes_after_seconds);
  Build(content);
  ShowWindow(Box().window);
  const BandLayout band = MeasureBand();
  Build(content);
  PlaceBand(band);
  ShowWindow(Box().window);
  toolkit::GetApplication().ClearLeftHeld();
}

void AnswerModal(uint8_t answer) {
  if (Box().modal.empty()) return ShowReturnWindow();
  ModalBox& modal = *Box().modal.back();
  modal.answer = answer;
  modal.done = true;
  toolkit::GetApplication().QuitModal();
}

void OnOk(MessageAction action) {
  if (action == MessageAction::Answer) return AnswerModal(kAnswerOk);
  CarryOutMessageAction(action, MessageButton::Ok);
}

void OnCancel(MessageAction action) {
  if (action == MessageAction::Answer) return AnswerModal(kAnswerCancel);
  CarryOutMessageAction(action, MessageButton::Cancel);
}

}  // namespace

void BuildMessageBox() { Box().window.FreeElementTree(); }

void AskInMessageBox(const engine::MessageBoxTemplate& question, MessageAction action) {
  Show({EngineText(question.handle, question.title), EngineText(question.handle, question.message),
        Buttons::OkCancel, action});
}

void TellInMessageBox(const engine::MessageBoxTemplate& notice) {
  TellInMessageBox(EngineText(notice.handle, notice.title),
                   EngineText(notice.handle, notice.message));
}

void TellInMessageBox(Text title, Text message) {
  Show({std::move(title), std::move(message), Buttons::Ok, MessageAction::Close});
}

void TellInTimedMessageBox(Text title, Text message, uint64_t seconds) {
  Show({std::move(title), std::move(message), Buttons::Ok, MessageAction::Close, seconds});
}

uint8_t ShowMessageBox(const engine::MessageBoxTemplate& message, MessageBoxType type) {
  return ShowMessageBox(EngineText(message.handle, message.title),
                        EngineText(message.handle, message.message), type);
}

uint8_t ShowMessageBox(Text title, Text message, MessageBoxType type) {
  MessageBoxState& state = Box();
  Window* const before = Windows().shown;
  const WeakRef<ElementNode> focus{FocusedNode()};
  // A box that opens over another one takes the window, which gets its old content back after.
  const std::optional<Content> covered = before == &state.window ? state.shown : std::nullopt;

  ModalBox modal;
  state.modal.push_back(&modal);
  {
    const ScopedValue running{toolkit::SharedState().modal_dialog, true};
    Show({std::move(title), std::move(message), ButtonsOf(type), MessageAction::Answer});
    toolkit::CApplication& application = toolkit::GetApplication();
    while (!modal.done && !application.IsQuitting()) application.RunModal();
  }
  state.modal.pop_back();

  if (covered) {
    Show(*covered);
  } else if (before && before->root()) {
    ShowWindow(*before, focus);
  } else {
    ShowReturnWindow();
  }
  return modal.answer;
}

Status ShowMessageBoxTexts(const char16_t* title, const char16_t* message, MessageBoxType type,
                           uint8_t* answer) {
  const uint8_t chosen =
      ShowMessageBox(String{title ? title : u""}, String{message ? message : u""}, type);
  if (answer) *answer = chosen;
  return Status::Success;
}

}  // namespace frontend
