#include "post/flow/post_flow.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/hooks.h"
#include "engine/passwords/setup_password.h"
#include "engine/support/platform_services.h"
#include "engine/teardown.h"
#include "engine/upcalls.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "platform/variable.h"
#include "post/boot/boot_items.h"
#include "post/boot/boot_options.h"
#include "post/flow/boot_flows.h"
#include "post/flow/boot_walk.h"
#include "post/flow/cmos_check.h"
#include "post/flow/post_keys.h"
#include "post/flow/setup_entry.h"
#include "post/input/key_reader.h"
#include "post/post_state.h"
#include "post/screen/console_arrival.h"

namespace post {
namespace {

using engine::State;

constexpr uint16_t kDefaultTimeout = 10;  // Seconds.
constexpr uint16_t kNoTimeout = 0xFFFF;
constexpr uint16_t kLongTimeout = 6553;  // From here on, the tenths no longer fit 16 bits.
constexpr uint64_t kLongestWait = Milliseconds(0xFFFE * 100);
constexpr size_t kWaitPollMicroseconds = 1000;

// The fast flow has no wait, so a key that is already down gets one second to be read.
void ProbeForFastFlowKey() {
  constexpr uint16_t kKeyboardStatusPort = 0x64;
  constexpr uint8_t kOutputFull = 0x01;
  constexpr uint16_t kPostCodePort = 0x80;
  constexpr size_t kProbeMicroseconds = 1'000'000;
  constexpr uint64_t kKeyCheckPeriod = Milliseconds(100);
  if (State().enter_setup || StoredBootFlow() != BootFlow::Fast) return;
  const uint8_t status = hardware::InPort8(kKeyboardStatusPort);
  if (!(status & kOutputFull)) return;

  const auto timer = Event::Timer(efi::TimerDelay::Periodic, kKeyCheckPeriod, OnKeyCheckTimer);
  hardware::OutPort8(kPostCodePort, status);
  (void)BootServices().Stall(kProbeMicroseconds);  // Stall has no failure to give.
  CallPostKeyCheckHook();
}

uint16_t ReadTimeout() {
  const auto stored = ReadAt<uint16_t>(engine::ReadCachedVariable(engine::variable::kBootTimeout));
  if (!stored) {
    ReportIfFailed(engine::WriteVariable(engine::variable::kBootTimeout, AsBytes(kDefaultTimeout)),
                   "Default time-out not stored");
  }
  return stored.value_or(kDefaultTimeout);
}

// Reconciles what was chosen before the wait with the stored flow. False when that is the fast
// flow and the user wants something else.
bool SettleEarlyChoice() {
  BootFlow& chosen = State().boot_flow;
  if (chosen == BootFlow::Normal && !State().enter_setup) return true;
  const BootFlow stored = StoredBootFlow();
  if (stored == BootFlow::Fast && (chosen != BootFlow::Fast || State().enter_setup)) return false;
  if (stored == BootFlow::Normal) {
    StoreBootFlow(chosen);
  } else {
    chosen = BootFlow::Normal;
  }
  return true;
}

void WaitForTimeoutOrKey(uint16_t seconds) {
  engine::SignalProtocolGuid(kPostWaitStartGuid);
  const bool endless = seconds == kNoTimeout;
  Result<Event> timer = Status::NotStarted;
  if (!endless && seconds != 0) {
    timer = Event::Timer(efi::TimerDelay::Relative,
                         seconds >= kLongTimeout ? kLongestWait : Seconds(seconds));
  }
  while ((endless || (timer && !timer->Check())) && !HasPostKeyChosen()) {
    CallPostKeyCheckHook();
    engine::CallHook(engine::HookPostWaitTick);
    (void)BootServices().Stall(kWaitPollMicroseconds);  // As above.
  }
  engine::SignalProtocolGuid(kPostWaitEndGuid);
}

// Everything up to the end of the wait. False when the fast flow has to be given up.
bool RunPost() {
  BuildBootOptionLists();
  BuildLanguageList();
  // The version lines are filled in when setup starts: nothing before it shows them.
  State().post_state = PostState::BootOptionsBuilt;
  uint16_t timeout = ReadTimeout();
  CallPostKeyCheckHook();
  if (!SettleEarlyChoice()) return false;
  RunCmosCheck();

  const Status flow = ApplyBootFlow();
  if (flow == Status::NoResponse) timeout = 0;
  if (flow == Status::Unsupported) {
    Flow().stay_in_setup = true;
    if (timeout != 0) timeout = kNoTimeout;
  }
  if (!IsFastFlow()) {
    State().boot_flow = BootFlow::Normal;
  } else if (State().password_access_level == AccessLevel::None &&
             engine::GetSetupPasswordState().user) {
    return false;
  }

  WaitForTimeoutOrKey(timeout);
  if (!Flow().stay_in_setup && State().boot_flow != BootFlow::Normal) {
    StoreBootFlow(State().boot_flow);
    (void)ApplyBootFlow();  // What it answers is about the wait, which is over.
  }
  return true;
}

// An access level that opens no setup: Unsupported, as when it is not wanted.
Status EnterSetup(bool wanted) {
  State().enter_setup = wanted && engine::AccessLevelOpensSetup();
  if (!State().enter_setup) return Status::Unsupported;

  const ScopedValue no_messages{Flow().post_messages_enabled, false};
  const ScopedValue active{State().setup_active, true};
  if (State().post_state != PostState::BootMenu) State().post_state = PostState::SetupRequested;
  ResetConsoleInput();
  const Status status = engine::upcall::RunGraphicalSetup();
  engine::SignalProtocolGuid(kSetupExitedGuid);
  return status;
}

void PrepareBoot() {
  if (engine::ReadVariableCacheFirst(engine::variable::kEngine).size() <
      sizeof(engine::EngineVariable)) {
    ReportIfFailed(engine::SetupEngineTeardown(engine::LoadFirstBootDefaults()),
                   "First-boot defaults not loaded");
  }
  State().post_state = PostState::Booting;
  engine::CallHook(engine::HookBeforeBoot);
}

// Hands the next pass of the boot manager the normal flow.
Status LeaveFastFlow(Status result) {
  ResetBootFlow();
  return result;
}

}  // namespace

Status RunPostAndBoot() {
  const ScopedValue nesting{Flow().nesting, Flow().nesting + 1};
  if (Flow().nesting > 1) return EnterSetup(true);

  if (GetVariableAs<uint8_t>(u"EnterLumoUpdate", kLumoUpdateGuid).value_or(0) == 1) {
    State().boot_flow = BootFlow::FlashTool;
  }
  engine::CallHook(engine::HookPostFlowStart);
  EnsurePostScreen();
  if (engine::VariableCache().empty()) {
    ReportIfFailed(engine::BuildVariableCache(), "Variable cache not built");
  }
  ClosePostKeyCheckTimer();
  ProbeForFastFlowKey();

  const ApplicationTplScope tpl;
  if (!RunPost()) return LeaveFastFlow(Status::Unsupported);

  // Asked for, but the user password opens no setup: the user hears so, and the boot goes on.
  if (State().enter_setup && !engine::AccessLevelOpensSetup()) TellSetupRefused();
  for (bool setup_wanted = State().enter_setup;; setup_wanted = true) {
    (void)EnterSetup(setup_wanted);  // A setup that does not open leaves the boot to go on.
    if (Flow().stay_in_setup && engine::AccessLevelOpensSetup()) continue;
    PrepareBoot();
    if (const std::optional<Status> fast_result = BootInOrder()) return LeaveFastFlow(*fast_result);
  }
}

}  // namespace post
