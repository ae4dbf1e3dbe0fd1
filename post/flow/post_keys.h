// The hot keys of power-on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/key.h"
#include "post/flow/boot_flows.h"

namespace post {

// Reads the waiting keys, unless one has chosen setup or a boot flow already.
void CheckPostHotKeys();
void HandlePostKey(const KeyRecord& key);
bool HasPostKeyChosen();

// Raises the hook whose default is CheckPostHotKeys.
void CallPostKeyCheckHook();
void OnKeyCheckTimer(efi::EventHandle, void*);

// The option that the last Key#### hot key named.
std::optional<uint16_t> HotKeyBootOption();

// A board's own hot key: answers with what the flow should run, or null for another key.
using PlatformKeyCheck = BootFlowRow::Callback (*)(const KeyRecord& key);
std::vector<PlatformKeyCheck>& PlatformKeyCheckList();

}  // namespace post
