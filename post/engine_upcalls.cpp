// What the engine asks of this layer.
#include "engine/strings/hii_strings.h"
#include "engine/upcalls.h"
#include "post/boot/boot_options.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/legacy_priorities.h"
#include "post/popups/message_boxes.h"
#include "post/popups/password_box.h"
#include "post/post_state.h"
#include "post/screen/console_arrival.h"
#include "post/screen/post_screen.h"
#include "post/widgets/application_state.h"

namespace engine::upcall {

std::span<BootOptionRecord> BootOptions() { return post::BootOptionList(); }
std::span<BootOptionRecord> DriverOptions() { return post::DriverOptionList(); }

Result<std::vector<efi::Handle>> BbsDeviceHandles() {
  std::vector<efi::Handle> handles;
  for (const efi::BbsTableEntry& entry : TRY(post::GetBbsTable()).entries) {
    handles.push_back(efi::Handle{entry.handle});
  }
  return handles;
}

void RebuildLegacyDevOrder(ByteVector& target, Bytes source) {
  post::RebuildLegacyDevOrder(target, source);
}

void EnsurePostScreen() { post::EnsurePostScreen(); }
void ClosePostKeyCheckTimer() { post::ClosePostKeyCheckTimer(); }

bool Confirm(const MessageBoxTemplate& question) {
  return post::ShowMessageBoxTemplate(question, MessageBoxType::YesNo) == kAnswerOk;
}

void PreserveGraphicsScreen(const std::function<void()>& draw) {
  post::PreservePostScreen([&draw] {
    post::SavePostScreenForPrompt();
    draw();
    return true;
  });
}

EntryCell DrawPasswordBox(StringId title, size_t width) {
  return post::DrawPasswordBox(title, width);
}

void ShowPasswordMessage(size_t width, StringId message, EntryCell cell, bool wait_for_enter) {
  post::ShowPasswordMessage(width, message, cell, wait_for_enter);
}

Status ReadMaskedLine(std::span<char16_t> buffer, EntryCell cell) {
  return post::ReadMaskedLine(buffer, cell);
}

bool TextApplicationRunning() { return post::TextApplicationStatus().running; }
void RepaintTextApplication() { post::TextApplicationStatus().repaint = true; }

void RepaintTextPage(uint16_t page) {
  if (post::TextApplicationStatus().current_page == page) RepaintTextApplication();
}

// Deep inside nested calls the application is still in use, and is left to its owner.
void ReleaseTextApplication() {
  constexpr uint64_t kDeepestOwnNesting = 2;
  post::TextApplicationState& application = post::TextApplicationStatus();
  application.exit_requested = false;
  if (post::Flow().nesting > kDeepestOwnNesting) return;
  application.running = false;
  application.current_page.reset();
}

}  // namespace engine::upcall
