#include "engine/services/board_hooks.h"

#include <span>

#include "engine/forms/model.h"
#include "engine/variables/variable_cache.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/ata_command.h"
#include "platform/protocols/hdd_security.h"
#include "platform/protocols/reset_request.h"
#include "platform/variable.h"

namespace engine {
namespace {

constexpr Guid kCpuSetupGuid{"3A997502-647A-4C82-998E-52EF9486A247"};

constexpr uint16_t kUpperCmosIndexPort = 0x72;
constexpr uint16_t kUpperCmosDataPort = 0x73;
constexpr uint8_t kCmosFlagRegister = 0x84;
constexpr uint8_t kCmosFlag = 1 << 1;

// Words of the IDENTIFY data.
constexpr size_t kSataCapabilities = 76;
constexpr size_t kSataFeatures = 78;
constexpr size_t kSecurityStatus = 128;
constexpr uint16_t kNotReported = 0xFFFF;
constexpr uint8_t kSettingsPreservation = 6;  // The feature's number, and its bit.

constexpr uint8_t kSetFeaturesCommand = 0xEF;
constexpr uint8_t kDisableSataFeature = 0x90;

constexpr uint32_t kFamilyAndExtendedModel = 0x0FFF0F00;
constexpr uint32_t kFamily17Model0x = 0x00800F00;
constexpr uint32_t kFamily17Model1x = 0x00810F00;
constexpr uint32_t kPackageTypeShift = 28;
constexpr uint32_t kDesktopPackage = 2;

// Copies taken when setup starts, for the hooks that run when it ends.
CpuSetupCopies cpu_setup;

bool PreservesUnlockedState(const AtaCommandProtocol::Device& device) {
  const uint16_t security =
      device.identify[kSecurityStatus] & (ata_security::kEnabled | ata_security::kLocked);
  return device.present && device.identify[kSataCapabilities] != kNotReported &&
         (device.identify[kSataFeatures] & 1 << kSettingsPreservation) &&
         security == ata_security::kEnabled;
}

void CopyCpuSetupVariable(uint32_t signature, ByteVector& copy) {
  const hardware::CpuidResult id = hardware::Cpuid(hardware::kCpuidExtendedSignature);
  if ((id.eax & kFamilyAndExtendedModel) != signature) return;
  if (id.ebx >> kPackageTypeShift != kDesktopPackage) return;
  for (VariableIndex index = 0; const VariableRecord* record = GetVariableRecord(index); ++index) {
    if (record->guid != kCpuSetupGuid) continue;
    copy = CopyCachedVariable(index);
    return;
  }
}

}  // namespace

void HandlePendingReset() {
  auto* request = LocateProtocol<ResetRequestProtocol>();
  if (!request || !request->pending) return;
  request->pending = 0;
  RuntimeServices().ResetSystem(efi::ResetType{request->reset_type}, Status::Success, 0, nullptr);
  hardware::Halt();
}

void DeleteLastBoot() {
  // Deleting a variable that is not there fails too, and that is the aim.
  (void)SetVariable(u"LastBoot", kLastBootGuid, efi::kVariableNonVolatile, {});
}

void ClearCmosFlag84() {
  hardware::OutPort8(kUpperCmosIndexPort, kCmosFlagRegister);
  const uint8_t value = hardware::InPort8(kUpperCmosDataPort);
  hardware::OutPort8(kUpperCmosIndexPort, kCmosFlagRegister);
  hardware::OutPort8(kUpperCmosDataPort, value & ~kCmosFlag);
}

void DisableSataSoftwareSettingsPreservation() {
  constexpr AtaCommandProtocol::Registers kCommand{.features = kDisableSataFeature,
                                                   .sector_count = kSettingsPreservation,
                                                   .command = kSetFeaturesCommand};
  for (efi::Handle handle : LocateHandles<AtaCommandProtocol>()) {
    const auto* controller = HandleProtocol<AtaCommandProtocol>(handle);
    if (!controller) continue;
    for (auto& device : std::span{controller->devices, controller->device_count})
      if (PreservesUnlockedState(device)) {
        ReportIfFailed(controller->SendCommand(&device, &kCommand),
                       "Drive not told to keep unlocked");
      }
  }
}

void ReadCpuSetupVariableModel0() { CopyCpuSetupVariable(kFamily17Model0x, cpu_setup.model0); }

void ReadCpuSetupVariableModel1() { CopyCpuSetupVariable(kFamily17Model1x, cpu_setup.model1); }

const CpuSetupCopies& CpuSetupVariables() { return cpu_setup; }

}  // namespace engine
