// Stand-ins for the layers above the engine. A layer that is linked in overrides its own.
#include "tests/doubles/engine_upcalls.h"

#include <algorithm>

#include "engine/message_templates.h"
#include "platform/text.h"

test::EngineUpcallState& test::EngineUpcalls() {
  static EngineUpcallState state;
  return state;
}

namespace engine::upcall {

using test::EngineUpcalls;

[[gnu::weak]] std::span<BootOptionRecord> BootOptions() { return EngineUpcalls().boot_options; }

[[gnu::weak]] std::span<BootOptionRecord> DriverOptions() { return EngineUpcalls().driver_options; }

[[gnu::weak]] Result<std::vector<efi::Handle>> BbsDeviceHandles() {
  if (!EngineUpcalls().bbs_handles) return Status::NotFound;
  return *EngineUpcalls().bbs_handles;
}

[[gnu::weak]] void RebuildLegacyDevOrder(ByteVector& target, Bytes source) {
  target = ToVector(source);
}

[[gnu::weak]] void EnsurePostScreen() {}

[[gnu::weak]] void ClosePostKeyCheckTimer() { ++EngineUpcalls().key_check_stops; }

[[gnu::weak]] bool Confirm(const MessageBoxTemplate& question) {
  EngineUpcalls().questions_asked.push_back(question.message);
  return EngineUpcalls().confirm;
}

[[gnu::weak]] void PreserveGraphicsScreen(const std::function<void()>& draw) { draw(); }

[[gnu::weak]] EntryCell DrawPasswordBox(StringId title, size_t) {
  EngineUpcalls().password_boxes.push_back(title);
  return {.column = 30, .row = 15};
}

[[gnu::weak]] void ShowPasswordMessage(size_t, StringId message, EntryCell, bool) {
  EngineUpcalls().password_messages.push_back(message);
}

[[gnu::weak]] Status ReadMaskedLine(std::span<char16_t> buffer, EntryCell) {
  std::deque<String>& lines = EngineUpcalls().typed_lines;
  std::ranges::fill(buffer, u'\0');
  if (lines.empty()) return Status::Aborted;
  CopyTerminated(buffer, lines.front());
  lines.pop_front();
  return Status::Success;
}

[[gnu::weak]] bool TextApplicationRunning() { return false; }

[[gnu::weak]] void RepaintTextApplication() {}

[[gnu::weak]] void RepaintTextPage(uint16_t page) {
  EngineUpcalls().text_pages_repainted.push_back(page);
}

[[gnu::weak]] void ReleaseTextApplication() {}

[[gnu::weak]] Status RunGraphicalSetup() {
  return EngineUpcalls().on_setup ? EngineUpcalls().on_setup() : Status::Success;
}

[[gnu::weak]] uint16_t ShownSetupPage() { return EngineUpcalls().shown_page; }

[[gnu::weak]] void GoToSetupPage(uint16_t page) {
  EngineUpcalls().shown_page = page;
  EngineUpcalls().pages_gone_to.push_back(page);
}

[[gnu::weak]] void RebindSetupPages() { ++EngineUpcalls().rebinds; }

[[gnu::weak]] Status HandleDriverActionRequest(efi::BrowserActionRequest request) {
  if (EngineUpcalls().on_action_request) EngineUpcalls().on_action_request(request);
  return Status::Success;
}

[[gnu::weak]] uint32_t GuiInputState() { return 0; }

[[gnu::weak]] void ShowEditBox(efi::HiiHandle, StringId, StringId, char16_t* buffer,
                               size_t max_length) {
  CopyTerminated({buffer, max_length + 1}, EngineUpcalls().edit_box_text);
}

[[gnu::weak]] Status OpenOcProfilePage(OcProfileCallback) { return Status::LoadError; }

}  // namespace engine::upcall
