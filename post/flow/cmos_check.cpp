#include "post/flow/cmos_check.h"

#include "engine/support/platform_services.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "post/flow/boot_flows.h"
#include "post/screen/boot_logo_table.h"
#include "post/setup_options.h"

namespace post {
namespace {

void ClearPendingFailureMark() {
  struct FailFlag {
    uint8_t reserved;
    uint8_t pending;
  };
  constexpr StringView kName = u"CMOSfailflag";
  Result<FailFlag> flag = GetVariableAs<FailFlag>(kName, kCmosFailFlagGuid);
  if (!flag || flag->pending != 1) return;
  flag->pending = 0;
  ReportIfFailed(SetVariable(kName, kCmosFailFlagGuid, kVariableStored, AsBytes(*flag)),
                 "CMOS failure flag not cleared");
}

void PromptForFailure(CmosStatusProtocol& cmos) {
  HideLogo();
  uint8_t choice = 0;
  const Status status = cmos.Prompt(&choice);
  if (status == CmosStatusProtocol::kSetupRequested || choice == CmosStatusProtocol::kChoiceSetup) {
    engine::State().enter_setup = true;
    ResetBootFlow();
  }
  ClearPendingFailureMark();
}

}  // namespace

void RunCmosCheck() {
  engine::SignalProtocolGuid(kCmosCheckDoneGuid);
  auto* cmos = LocateProtocol<CmosStatusProtocol>();
  if (!cmos) return;

  bool overclock_failed = false;
  if (StoredBootFlow() == BootFlow::Fast) {
    const SetupVariable setup = ReadSetupOptions().value_or({});
    if (setup.fast_boot && setup.boot_after_power_loss != SetupVariable::kPowerLossLastState) {
      cmos->Report();
    }
    cmos->cmos_failed = 0;
    overclock_failed = setup.overclock_failure_check == 1 &&
                       setup.overclock_failure_code == SetupVariable::kOverclockFailed;
  } else {
    cmos->Report();
  }

  auto* check = LocateProtocol<CmosCheckProtocol>();
  if (!check || check->Check(cmos) != Status::Success) return;
  if (cmos->cmos_failed == 1 || cmos->configuration_changed == 1 || overclock_failed) {
    PromptForFailure(*cmos);
  }
}

}  // namespace post
