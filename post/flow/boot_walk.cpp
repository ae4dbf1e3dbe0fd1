#include "post/flow/boot_walk.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "engine/support/platform_services.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/variable.h"
#include "post/boot/boot_options.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/flow/boot_flows.h"
#include "post/flow/post_keys.h"
#include "post/input/key_reader.h"
#include "post/post_state.h"
#include "post/text/console.h"
#include "resources/string_id.h"

namespace post {
namespace {

constexpr StringView kBootNext = u"BootNext";

std::optional<uint16_t> ReadBootNext() {
  const Result<ByteVector> value = GetVariable(kBootNext, efi::kGlobalVariableGuid);
  if (!value || value->size() != sizeof(uint16_t)) return std::nullopt;
  return *ReadAt<uint16_t>(*value);
}

bool IsActiveOption(uint16_t number) {
  const BootOptionRecord* option = FindBootOption(number);
  return option && option->IsActive();
}

bool IsBootable(uint16_t number) {
  if (!IsActiveOption(number)) return false;
  const BootOptionRecord& option = *FindBootOption(number);
  return !option.IsLegacy() || HasEnabledDevice(option);
}

// Looks at the keys, between two rounds of a flow that keeps trying.
bool IsSetupRequested() {
  CallPostKeyCheckHook();
  return engine::State().enter_setup;
}

void ReportNothingToBoot() {
  SetScreenMode(ScreenMode::Text);
  if (auto* console = SystemTable().con_out) {
    ReportIfFailed(
        console->OutputString(console, engine::GetHiiString(StringId::NoOptionToBoot).c_str()),
        "No-option notice not shown");
  }
}

void RetryWithoutOptions() {
  for (Status fallback = BootFlowFallback(); fallback == Status::NoResponse;) {
    ReportNothingToBoot();
    engine::State().boot_flow = BootFlow::Normal;
    HandlePostKey(WaitForKey());
    if (IsSetupRequested()) return;
    fallback = BootFlowFallback();
  }
}

std::optional<Status> WalkOptions(std::span<const uint16_t> order) {
  bool attempted = false;
  do {
    for (size_t i = 0; i < order.size(); ++i) {
      if (!IsBootable(order[i])) continue;
      const Status status = BootByOptionNumber(order[i], order.subspan(i));
      if (std::exchange(attempted, true)) continue;
      engine::SignalProtocolGuid(kFirstBootAttemptGuid);
      if (IsFastFlow()) return status;
    }
  } while (BootFlowFallback() == Status::NoResponse && !IsSetupRequested());
  return std::nullopt;
}

}  // namespace

std::optional<Status> BootInOrder() {
  if (const std::optional<uint16_t> next = ReadBootNext()) {
    if (IsFastFlow()) return Status::Unsupported;  // The normal pass that follows boots it.
    ReportIfFailed(DeleteVariable(kBootNext, efi::kGlobalVariableGuid), "BootNext not deleted");
    (void)BootByOptionNumber(*next);  // One that does not boot gives way to the boot order.
  }

  engine::OptionOrder order = ReadBootOrder();
  order.erase(std::find_if_not(order.begin(), order.end(), IsActiveOption), order.end());
  if (order.empty()) {
    RetryWithoutOptions();
  } else if (const std::optional<Status> fast_result = WalkOptions(order)) {
    return fast_result;
  }

  // Setup is closed to this user, so the legacy BIOS gets the last word.
  if (engine::State().password_access_level == AccessLevel::User) {
    if (auto* bios = LocateProtocol<efi::LegacyBiosProtocol>()) {
      ReportIfFailed(bios->LegacyBoot(bios, nullptr, 0, nullptr), "Legacy boot failed");
    }
  }
  return std::nullopt;
}

}  // namespace post
