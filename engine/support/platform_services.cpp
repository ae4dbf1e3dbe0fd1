#include "engine/support/platform_services.h"

#include "platform/debug.h"
#include "platform/efi/component_name.h"
#include "platform/efi/storage.h"
#include "platform/protocol.h"

namespace engine {
namespace {

template <class Protocol>
std::optional<String> AskForName(efi::Handle driver, efi::Handle controller, efi::Handle child,
                                 const char* language) {
  auto* names = HandleProtocol<Protocol>(driver);
  const char16_t* name = nullptr;
  if (!names || Failed(names->GetControllerName(names, controller, child, language, &name)) ||
      !name) {
    return std::nullopt;
  }
  return name;
}

std::optional<String> NameFromDriver(efi::Handle driver, efi::Handle controller,
                                     efi::Handle child) {
  for (const char* language : {"en-US", "en"}) {
    auto name = AskForName<efi::ComponentName2Protocol>(driver, controller, child, language);
    if (name) return name;
  }
  return AskForName<efi::ComponentNameProtocol>(driver, controller, child, "eng");
}

bool Manages(const efi::OpenProtocolInformationEntry& opener, efi::Handle child) {
  if (!child) return HasFlag(opener.attributes, efi::OpenAttributes::ByDriver);
  return HasFlag(opener.attributes, efi::OpenAttributes::ByChildController) &&
         opener.controller_handle == child;
}

}  // namespace

void SignalProtocolGuid(const Guid& guid) {
  efi::Handle handle = nullptr;
  if (Succeeded(InstallProtocol(handle, guid, nullptr))) {
    ReportIfFailed(UninstallProtocol(handle, guid, nullptr), "Signal not withdrawn");
  }
}

ControllerName GetControllerDriverName(efi::Handle controller, efi::Handle child) {
  ControllerName result;
  for (const Guid& protocol : ProtocolsOnHandle(controller)) {
    // Whoever opens this one sits on top of the disk, and would name a partition or file system.
    if (protocol == efi::DiskIoProtocol::kGuid) continue;
    for (const auto& opener : OpenersOfProtocol(controller, protocol)) {
      if (!Manages(opener, child)) continue;
      result.child_matched = child != nullptr;
      result.name = NameFromDriver(opener.agent_handle, controller, child);
      if (result.name) return result;
    }
  }
  return result;
}

}  // namespace engine
