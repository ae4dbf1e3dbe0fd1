// What the layers below ask of the front end. The calls that open one dialog or tool are defined
// beside that.
#include "engine/upcalls.h"

#include "frontend/dialogs/hot_keys.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/front_end.h"
#include "frontend/pages/navigation.h"
#include "frontend/setup_screens.h"
#include "platform/protocol.h"
#include "post/upcalls.h"
#include "resources/string_id.h"
#include "toolkit/core/view/frame_buffer.h"
#include "toolkit/upcalls.h"

Status engine::upcall::RunGraphicalSetup() { return frontend::RunGraphicalSetup(); }

uint16_t engine::upcall::ShownSetupPage() { return frontend::CurrentPage(); }

void engine::upcall::GoToSetupPage(uint16_t page) {
  if (frontend::CurrentPage() != kNoPage) frontend::GoToSetupPage(page);
}

void engine::upcall::RebindSetupPages() {
  frontend::RebindSetupPages();
  frontend::TellEngineNotices();
}

Status engine::upcall::HandleDriverActionRequest(efi::BrowserActionRequest request) {
  frontend::HandleDriverActionRequest(request);
  return Status::Success;
}

void post::upcall::SetGraphicsMode1024x768() {
  if (auto* output = LocateProtocol<efi::GraphicsOutputProtocol>()) {
    toolkit::SetGraphicsMode1024x768(*output);
  }
}

void post::upcall::RunItemAction(uint16_t key) { frontend::RunItemAction(key); }

void toolkit::upcall::RefreshDeferredWindow() { frontend::RefreshDeferredWindow(); }

void toolkit::upcall::RefreshFirstEditBox() { frontend::RefreshFirstEditBox(); }

void toolkit::upcall::ShowLineLimitWarning() {
  frontend::AskInMessageBox({StringId::LineLimitTitle, StringId::LineLimit},
                            frontend::MessageAction::Close);
}

void toolkit::upcall::ShowInvalidInputRange(void* action_id) {
  const WeakRef<frontend::ElementNode> box{static_cast<frontend::ElementNode*>(action_id)};
  frontend::Window* window = frontend::Windows().shown;
  frontend::ShowMessageBox(engine::GetMessageTemplate(engine::Message::InvalidInputRange),
                           MessageBoxType::Ok);
  if (window) frontend::ShowWindow(*window, box);
}

bool toolkit::upcall::WantsWholePassword(void* action_id) {
  return action_id && static_cast<frontend::ElementNode*>(action_id)->data().WantsWholePassword();
}
