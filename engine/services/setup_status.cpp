#include "engine/services/setup_status.h"

#include "engine/hooks.h"
#include "engine/passwords/drive_security.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_status.h"

namespace engine {
namespace {

Status GetSetupStatus(uint8_t* enter_setup, uint32_t* boot_flow) {
  if (!enter_setup || !boot_flow) return Status::InvalidParameter;
  CallHook(HookPostKeyCheck);
  *enter_setup = State().enter_setup;
  *boot_flow = std::to_underlying(State().boot_flow);
  return *enter_setup || *boot_flow ? Status::Success : Status::NotReady;
}

// Installed while setup runs; the handle says where.
SetupStatusProtocol setup_status{GetSetupStatus, upcall::ClosePostKeyCheckTimer,
                                 FreezeLockAllDrives};
efi::Handle handle = nullptr;

}  // namespace

void InstallSetupStatusProtocol() {
  ReportIfFailed(InstallProtocol(handle, &setup_status), "Setup status protocol");
}

void UninstallSetupStatusProtocol() {
  if (!handle) return;
  ReportIfFailed(UninstallProtocol(std::exchange(handle, nullptr), &setup_status),
                 "Setup status protocol stays");
}

// Found at each use: the platform driver that installed it may have taken it back since.
const PasswordPolicyProtocol* PasswordPolicy() { return LocateProtocol<PasswordPolicyProtocol>(); }

}  // namespace engine
