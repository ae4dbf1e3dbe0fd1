#include "post/boot/driver_health.h"

#include <algorithm>
#include <vector>

#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/efi/component_name.h"
#include "platform/efi/driver_health.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/variable.h"
#include "post/boot/device_names.h"
#include "resources/string_id.h"

namespace post {
namespace {

using efi::DriverHealthProtocol;
using efi::HealthStatus;

constexpr Guid kHealthCountGuid{"58279C2D-FB19-466E-B42E-CD437016DC25"};
constexpr size_t kMaxMessages = 16;
constexpr StringId kDriverHealthStatusText[] = {
    StringId::HealthHealthy,
    StringId::HealthRepairRequired,
    StringId::HealthConfigurationRequired,
    StringId::HealthFailed,
    StringId::HealthReconnectRequired,
    StringId::HealthRebootRequired,
};

struct HealthNode {
  efi::Handle controller;
  efi::Handle child;
  HealthStatus status;
};

struct HealthReport {
  HealthStatus status{};
  String messages;
  efi::HiiHandle form = nullptr;
};

// The driver whose controllers were listed last.
struct {
  efi::Handle handle = nullptr;
  std::vector<HealthNode> controllers;
} current_driver;

// Null when the driver has gone.
DriverHealthProtocol* HealthOf(efi::Handle driver) {
  return driver ? HandleProtocol<DriverHealthProtocol>(driver) : nullptr;
}

efi::Handle NthDriver(size_t n) {
  const std::vector<efi::Handle> drivers = LocateHandles<DriverHealthProtocol>();
  return n < drivers.size() ? drivers[n] : nullptr;
}

Result<HealthStatus> ReadStatus(efi::Handle driver, efi::Handle controller, efi::Handle child) {
  DriverHealthProtocol* health = HealthOf(driver);
  if (!health) return Status::Unsupported;
  HealthStatus status{};
  TRY(health->GetHealthStatus(health, controller, child, &status, nullptr, nullptr));
  return status;
}

Result<HealthReport> ReadReport(const HealthNode& node) {
  DriverHealthProtocol* health = HealthOf(current_driver.handle);
  if (!health) return Status::Unsupported;
  HealthReport report;
  efi::HealthMessage* messages = nullptr;
  TRY(health->GetHealthStatus(health, node.controller, node.child, &report.status, &messages,
                              &report.form));
  const PoolPtr<efi::HealthMessage> owner{messages};
  for (size_t i = 0; messages && i < kMaxMessages && messages[i].hii_handle; ++i) {
    if (const auto text = engine::ReadHiiString(messages[i].hii_handle, messages[i].text)) {
      report.messages += *text + u'\n';
    }
  }
  return report;
}

Status Repair(efi::Handle driver, efi::Handle controller, efi::Handle child) {
  DriverHealthProtocol* health = HealthOf(driver);
  return health ? health->Repair(health, controller, child, nullptr) : Status::Unsupported;
}

// Of the driver itself without a controller, in the driver's first language.
std::optional<String> ComponentName(efi::Handle driver, efi::Handle controller, efi::Handle child) {
  auto* names = HandleProtocol<efi::ComponentName2Protocol>(driver);
  if (!names || !names->supported_languages) return std::nullopt;
  const auto languages = engine::SplitLanguages(names->supported_languages);
  if (languages.empty()) return std::nullopt;
  const std::string language{languages.front()};
  const char16_t* name = nullptr;
  const Status status =
      controller ? names->GetControllerName(names, controller, child, language.c_str(), &name)
                 : names->GetDriverName(names, language.c_str(), &name);
  if (Failed(status) || !name) return std::nullopt;
  return name;
}

String Row(String name, Result<HealthStatus> status) {
  if (!status || std::to_underlying(*status) >= std::size(kDriverHealthStatusText)) return name;
  return Format(u"%s     %s", name,
                engine::GetHiiString(kDriverHealthStatusText[std::to_underlying(*status)]));
}

uintptr_t Number(efi::Handle handle) { return reinterpret_cast<uintptr_t>(handle); }

bool Ask(PostManagerProtocol& post_manager, const String& message, MessageBoxType type) {
  uint8_t answer = kNoAnswer;
  // A box that could not be shown leaves no answer, which is not a yes.
  (void)post_manager.PostMessageBox(engine::GetHiiString(StringId::DriverHealth).c_str(),
                                    message.c_str(), type, &answer);
  return answer == kAnswerOk;
}

bool LinkToDriverPage(engine::ControlRecord& control, efi::HiiHandle form) {
  for (engine::PageRecord& page : engine::Forms().pages) {
    if (page.hii_handle != form) continue;
    control.destination = page.id;
    page.flags &= ~engine::PageFlags::NotInMenu;
    page.parent = control.page;
    return true;
  }
  return false;
}

void Reconnect(efi::Handle controller) {
  ReportIfFailed(BootServices().DisconnectController(controller, nullptr, nullptr),
                 "Controller not disconnected");
  ReportIfFailed(BootServices().ConnectController(controller, nullptr, nullptr, true),
                 "Controller not connected");
}

void RepairAllAndReset() {
  for (const HealthNode& node : std::exchange(current_driver.controllers, {})) {
    if (node.status == HealthStatus::RepairRequired) {
      ReportIfFailed(Repair(current_driver.handle, node.controller, node.child),
                     "Controller not repaired");
    }
  }
  RuntimeServices().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
}

// Follows the drivers that have opened the handle's protocols, and those that opened theirs.
bool IsControllerReachable(efi::Handle from, efi::Handle controller,
                           std::vector<efi::Handle>& visited) {
  if (Contains(visited, from)) return false;
  visited.push_back(from);
  constexpr auto kManaging = efi::OpenAttributes::ByDriver | efi::OpenAttributes::ByChildController;
  for (const Guid& protocol : ProtocolsOnHandle(from)) {
    for (const auto& opener : OpenersOfProtocol(from, protocol)) {
      if (!HasFlag(opener.attributes, kManaging)) continue;
      if (opener.agent_handle == controller || opener.controller_handle == controller ||
          IsControllerReachable(opener.agent_handle, controller, visited)) {
        return true;
      }
    }
  }
  return false;
}

bool IsManagedByDriverHealth(efi::Handle controller) {
  std::vector<efi::Handle> visited;
  for (const efi::Handle driver : LocateHandles<DriverHealthProtocol>()) {
    if (IsControllerReachable(driver, controller, visited)) return true;
  }
  return false;
}

}  // namespace

std::optional<String> BuildDriverHealthText(size_t n) {
  const efi::Handle driver = NthDriver(n);
  if (!driver) return std::nullopt;
  const Result<HealthStatus> status = ReadStatus(driver, nullptr, nullptr);
  if (const auto name = ComponentName(driver, nullptr, nullptr)) return Row(*name, status);
  if (const auto path = DevicePath::OfHandle(driver)) return Row(DescribeDevicePath(*path), status);
  return Format(engine::GetHiiString(StringId::DriverAtHandle), Number(driver));
}

void RefreshDriverHealthList(size_t n) {
  current_driver = {NthDriver(n), {}};
  const auto list = [](efi::Handle controller, efi::Handle child) {
    if (const auto status = ReadStatus(current_driver.handle, controller, child)) {
      current_driver.controllers.push_back({controller, child, *status});
    }
  };
  const std::vector<efi::Handle> handles = AllHandles();
  for (const efi::Handle controller : handles) {
    list(controller, nullptr);
    for (const efi::Handle child : handles) list(controller, child);
  }
  ReportIfFailed(engine::PublishVariable(u"DrvHealthCtrlCnt", kHealthCountGuid, kVariableBootOnly,
                                         AsBytes(uint64_t{current_driver.controllers.size()})),
                 "Controller count not stored");
}

std::optional<String> BuildControllerHealthText(size_t n) {
  if (n >= current_driver.controllers.size()) return std::nullopt;
  HealthNode& node = current_driver.controllers[n];
  const Result<HealthStatus> status =
      ReadStatus(current_driver.handle, node.controller, node.child);
  if (!status) return std::nullopt;
  node.status = *status;
  return Row(ComponentName(current_driver.handle, node.controller, node.child)
                 .value_or(Format(engine::GetHiiString(StringId::ControllerAndChild),
                                  Number(node.controller), Number(node.child))),
             status);
}

bool ActOnDriverHealth(engine::ControlRecord& control, size_t n) {
  auto* post_manager = LocateProtocol<PostManagerProtocol>();
  if (!post_manager || n >= current_driver.controllers.size()) return false;
  const HealthNode node = current_driver.controllers[n];
  const auto confirm = [&](StringId question) {
    return Ask(*post_manager, engine::GetHiiString(question), MessageBoxType::OkCancel);
  };
  switch (node.status) {
    case HealthStatus::ReconnectRequired:
      if (confirm(StringId::ProceedWithReconnect)) Reconnect(node.controller);
      return false;
    case HealthStatus::RebootRequired:
      if (confirm(StringId::ProceedWithReboot)) RepairAllAndReset();
      return false;
    case HealthStatus::RepairRequired:
      if (Failed(Repair(current_driver.handle, node.controller, node.child))) return false;
      break;
    default: break;
  }
  const Result<HealthReport> report = ReadReport(node);
  if (!report) return false;
  if (!report->messages.empty()) Ask(*post_manager, report->messages, MessageBoxType::Ok);
  const bool configure = node.status == HealthStatus::ConfigurationRequired ||
                         report->status == HealthStatus::ConfigurationRequired;
  return configure && report->form && LinkToDriverPage(control, report->form);
}

Status CheckDriverHealthBeforeBoot(const DevicePath& path) {
  const efi::Handle controller = TRY(LocateDevicePath(efi::DevicePathProtocol::kGuid, path)).handle;
  if (!IsManagedByDriverHealth(controller)) return Status::Unsupported;
  const HealthStatus before = TRY(ReadStatus(controller, controller, nullptr));
  if (!IsProtocolInstalled(efi::FormBrowser2Protocol::kGuid)) return Status::NotFound;
  if (before == HealthStatus::RepairRequired && Failed(Repair(controller, controller, nullptr))) {
    return Status::Unsupported;
  }
  const Result<HealthStatus> after = ReadStatus(controller, controller, nullptr);
  return after && *after == HealthStatus::Healthy ? Status::Success : Status::Unsupported;
}

}  // namespace post
