// Started by the board before the boot: once the power-on wait begins, shows pairs of timed info
// boxes through the post manager, the second half a second after the first, and says on the debug
// port when each pair comes, one "boxes: ..." line each.

#include "platform/debug.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/post_services.h"

namespace {

constexpr uint64_t kLead = Seconds(2);  // Before the first pair, for a look at the logo.
constexpr uint64_t kApart = Milliseconds(500);
constexpr uint64_t kBetweenPairs = Seconds(10);

struct Pair {
  const char* name;
  uint64_t wide_seconds;
  uint64_t narrow_seconds;
};
constexpr Pair kPairs[] = {
    {"the lower goes first", 2, 6},
    {"the upper goes first", 6, 2},
};

std::optional<Event> wait_started;
Event next_pair;
Event second_box;
size_t pair = 0;

void ShowNarrowBox(efi::EventHandle, void*) {
  auto* post = LocateProtocol<PostManagerProtocol>();
  if (!post) return;
  const Status status =
      post->TimedInfoBox(u"Note", u"Narrow box", kPairs[pair].narrow_seconds, nullptr);
  DebugPrint("boxes: %a, both shown %r", kPairs[pair].name, status);
  ++pair;
  if (pair < std::size(kPairs)) (void)next_pair.SetTimer(efi::TimerDelay::Relative, kBetweenPairs);
}

void ShowWideBox(efi::EventHandle, void*) {
  auto* post = LocateProtocol<PostManagerProtocol>();
  if (!post) return;
  (void)post->TimedInfoBox(u"Note", u"Widened box that reaches out on both sides",
                           kPairs[pair].wide_seconds, nullptr);
  (void)second_box.SetTimer(efi::TimerDelay::Relative, kApart);
}

void OnPostWaitStart(efi::EventHandle, void*) {
  if (!wait_started) return;
  wait_started.reset();
  DebugPrint("boxes: the logo is shown");
  (void)next_pair.SetTimer(efi::TimerDelay::Relative, kLead);
}

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable*) {
  next_pair = TRY(Event::Create(efi::EventType::Timer | efi::EventType::NotifySignal,
                                efi::Tpl::Callback, ShowWideBox));
  second_box = TRY(Event::Create(efi::EventType::Timer | efi::EventType::NotifySignal,
                                 efi::Tpl::Callback, ShowNarrowBox));
  wait_started = TRY(Event::OnProtocol(kPostWaitStartGuid, OnPostWaitStart));
  return Status::Success;
}
