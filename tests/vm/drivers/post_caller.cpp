// Started by the board before the boot: uses the post manager as another driver would, and says on
// the debug port what each call gave, one "caller: ..." line each.

#include "platform/debug.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/post_services.h"
#include "tests/vm/drivers/package_lists.h"

namespace {

// Texts of the setup driver's own package list, which every caller may use.
constexpr StringId kEnabled{5};
constexpr StringId kDisabled{6};
constexpr StringId kEnterPassword{19};
constexpr StringId kGeneralHelp{26};

constexpr uint8_t kEntryLength = 8;
constexpr uint64_t kProgressSteps = 4;

void AskInMessageBox(PostManagerProtocol& post) {
  uint8_t answer = kNoAnswer;
  const Status status = post.PostMessageBox(u"Driver notice", u"Press Enter to go on",
                                            MessageBoxType::OkCancel, &answer);
  DebugPrint("caller: message box %r, answer %d", status, answer);
}

void ChooseFromPopupMenu(PostManagerProtocol& post, efi::HiiHandle strings) {
  PopupMenuItem items[2];
  items[0].text = kEnabled;
  items[1].text = kDisabled;
  uint16_t index = 0;
  const Status status =
      post.ShowPopupMenu(strings, kGeneralHelp, StringId{}, items, std::size(items), &index);
  DebugPrint("caller: popup menu %r, index %d", status, index);
}

void ReadTextEntry(PostManagerProtocol& post, efi::HiiHandle strings) {
  char16_t text[kEntryLength + 1] = {};
  TextEntryField field{.prompt = kEnterPassword, .max_length = kEntryLength, .text = text};
  const Status status = post.ShowTextEntryPopup(strings, kGeneralHelp, &field, 1, nullptr);
  DebugPrint("caller: text entry %r, text '%s'", status, StringView{text});
}

void ShowProgress(PostManagerProtocol& post) {
  DebugPrint("caller: bar of no steps %r", post.StartPostProgressBar(10, 400, 300, 16, 0));
  Status status = post.StartPostProgressBar(10, 400, 300, 16, kProgressSteps);
  for (uint64_t step = 0; step < kProgressSteps && !Failed(status); ++step)
    status = post.StepPostProgressBar();
  DebugPrint("caller: progress bar %r", status);

  void* box = nullptr;
  status = post.ShowProgressBox(ProgressOperation::Open, u"Driver work", u"Working", nullptr, 0,
                                &box, nullptr);
  if (!Failed(status))
    status = post.ShowProgressBox(ProgressOperation::Update, nullptr, nullptr, nullptr, 50, &box,
                                  nullptr);
  if (!Failed(status))
    status =
        post.ShowProgressBox(ProgressOperation::Close, nullptr, nullptr, nullptr, 0, &box, nullptr);
  DebugPrint("caller: progress box %r, box %a", status, box ? "kept" : "cleared");
}

// The popup menu waits for the boot options: it is asked for once the power-on wait begins.
std::optional<Event> wait_started;
efi::HiiHandle engine_strings = nullptr;

void OnPostWaitStart(efi::EventHandle, void*) {
  if (auto* post = LocateProtocol<PostManagerProtocol>(); post && wait_started) {
    wait_started.reset();
    ChooseFromPopupMenu(*post, engine_strings);
  }
}

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable*) {
  auto* post = LocateProtocol<PostManagerProtocol>();
  const auto strings = PackageListsOf(kEngineStringsGuid);
  if (!post || strings.empty()) return Status::NotFound;

  engine_strings = strings.front();
  AskInMessageBox(*post);
  ChooseFromPopupMenu(*post, engine_strings);
  ReadTextEntry(*post, strings.front());
  ShowProgress(*post);
  auto event = Event::OnProtocol(kPostWaitStartGuid, OnPostWaitStart);
  if (!event) return event.error();
  wait_started = std::move(*event);
  return Status::Success;
}
