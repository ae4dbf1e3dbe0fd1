#include "post/boot/launch.h"

#include "engine/hooks.h"
#include "engine/passwords/drive_security.h"
#include "engine/support/platform_services.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/efi/firmware_volume.h"
#include "platform/efi/legacy_bios.h"
#include "platform/efi/loaded_image.h"
#include "platform/efi/storage.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "platform/variable.h"
#include "post/boot/image_loader.h"
#include "post/boot/legacy_priorities.h"
#include "post/flow/boot_flows.h"
#include "post/screen/boot_logo_table.h"
#include "post/screen/graphics_modes.h"
#include "post/text/console.h"

namespace post {
namespace {

constexpr uint32_t kReadyToBootCode = 0x03051001;
constexpr uint32_t kLoadFailedCode = 0x03051002;
constexpr uint32_t kStartFailedCode = 0x03051003;
constexpr StringView kBootCurrent = u"BootCurrent";

// The shell announces itself with one of these, and then needs a clean text console.
class ShellWatch {
 public:
  ShellWatch() {
    for (size_t i = 0; i < std::size(kShellProtocols); ++i) {
      auto event = Event::OnProtocol(kShellProtocols[i], OnShellStarted, this);
      if (event) events_[i] = std::move(*event);
    }
  }
  ShellWatch(const ShellWatch&) = delete;

 private:
  static constexpr Guid kShellProtocols[] = {Guid{"47C7B223-C42A-11D2-8E57-00A0C969723B"},
                                             Guid{"6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"}};
  static constexpr size_t kShellTextMode = 3;

  static void OnShellStarted(efi::EventHandle, void* context) {
    for (Event& event : static_cast<ShellWatch*>(context)->events_) event.Close();
    HideLogo();
    auto* console = SystemTable().con_out;
    if (!console) return;
    ReportIfFailed(console->ClearScreen(console), "Screen not cleared");
    ReportIfFailed(console->EnableCursor(console, true), "Cursor not shown");
    ReportIfFailed(console->SetMode(console, kShellTextMode), "Text mode not set");
  }

  Event events_[std::size(kShellProtocols)];
};

bool IsLegacyPath(const DevicePath& path) {
  constexpr uint16_t kIgnoredTypeBit = 0x80;
  const uint16_t kind = std::to_underlying(path.Raw()->kind) & ~kIgnoredTypeBit;
  return efi::DevicePathKind{kind} == efi::DevicePathKind::Bbs;
}

void ReportFailure(ReportFailures report, uint32_t code) {
  if (report == ReportFailures::No) return;
  // Without a status-code service there is nowhere else to tell it.
  (void)ReportStatusCodeValue(efi::StatusCodeType::Error | efi::StatusCodeType::MajorError, code);
}

void PrepareLegacyBoot() {
  engine::CallHook(engine::HookBeforeLegacyBoot);
  RemoveBgrtTable();
}

void PrepareImageStart() {
  engine::CallHook(engine::HookBeforeEfiBoot, ClosePostKeyCheckTimer);
  RestoreRecordedGraphicsMode();
  engine::SignalProtocolGuid(kBeforeStartImageGuid);
}

// The platform remembers what to start; the path only tells how to prepare.
Status LaunchFast(const DevicePath& path) {
  std::optional<ShellWatch> watch;
  if (IsLegacyPath(path)) {
    PrepareLegacyBoot();
  } else {
    PrepareImageStart();
    watch.emplace();
  }
  auto* fast_boot = LocateProtocol<FastBootProtocol>();
  const Status status = fast_boot ? fast_boot->Launch() : Status::Unsupported;
  engine::SignalProtocolGuid(kAfterStartImageGuid);
  return status;
}

Status LaunchLegacy(const DevicePath& path) {
  if (IsScreenInGraphicsMode()) {
    SetScreenMode(ScreenMode::Text);
    InstallBgrtTable();
  }
  PrepareLegacyBoot();
  auto* bios = LocateProtocol<efi::LegacyBiosProtocol>();
  const Status status = bios ? bios->LegacyBoot(bios, path.Raw(), 0, nullptr) : Status::NotFound;
  ShowSecurityViolation(status);
  engine::CallHook(engine::HookAfterLegacyBoot);
  engine::SignalProtocolGuid(kAfterStartImageGuid);
  return status;
}

Status StartImage(efi::Handle image, Bytes optional_data) {
  HideCursor();
  if (auto* loaded = HandleProtocol<efi::LoadedImageProtocol>(image)) {
    loaded->load_options = optional_data.empty() ? nullptr : optional_data.data();
    loaded->load_options_size = static_cast<uint32_t>(optional_data.size());
  }
  PrepareImageStart();
  const ShellWatch watch;
  return BootServices().StartImage(image, nullptr, nullptr);
}

Status LaunchImage(const DevicePath& path, Bytes optional_data, ReportFailures report) {
  const ApplicationTplScope tpl;
  const Result<efi::Handle> image = LoadBootImage(path);
  if (!image) {
    ReportFailure(report, kLoadFailedCode);
    return image.error();
  }
  const Status status = StartImage(*image, optional_data);
  engine::CallHook(engine::HookAfterEfiBoot);
  engine::SignalProtocolGuid(kAfterStartImageGuid);
  HideLogo();
  if (Failed(status)) {
    ReportFailure(report, kStartFailedCode);
    ClearConsole(kHighlightAttribute);
    InvalidateConsole();
  }
  return status;
}

template <class AppendFile>
Status BootFromEach(const Guid& protocol, AppendFile append_file) {
  Status status = Status::Unsupported;
  for (const efi::Handle handle : LocateHandles(protocol)) {
    Result<DevicePath> path = DevicePath::OfHandle(handle);
    if (!path) continue;
    append_file(*path);
    status = LaunchBootOption(*path, {}, ReportFailures::No);
    if (Succeeded(status)) break;
  }
  return status;
}

}  // namespace

Status LaunchBootOption(const DevicePath& path, Bytes optional_data, ReportFailures report) {
  const ScopedValue booting{engine::State().post_state, PostState::Booting};
  TRY(SignalEventGroup(efi::kReadyToBootGroupGuid));
  (void)ReportStatusCodeValue(efi::StatusCodeType::Progress, kReadyToBootCode);  // As above.
  engine::FreezeLockAllDrives();
  if (IsFastFlow()) return LaunchFast(path);

  SetScreenSize(kLargeScreenColumns, kLargeScreenRows);
  return IsLegacyPath(path) ? LaunchLegacy(path) : LaunchImage(path, optional_data, report);
}

Status LaunchAsCurrent(engine::BootOptionRecord option) {
  ReportIfFailed(SetVariable(kBootCurrent, efi::kGlobalVariableGuid, kVariableVolatile,
                             AsBytes(option.option_number)),
                 "BootCurrent not stored");
  const Status status =
      LaunchBootOption(option.device_path, option.optional_data, ReportFailures::Yes);
  ReportIfFailed(DeleteVariable(kBootCurrent, efi::kGlobalVariableGuid), "BootCurrent not deleted");
  return status;
}

Status BootByOptionNumber(uint16_t number, std::span<const uint16_t> remaining_order) {
  const engine::BootOptionRecord* option = engine::FindBootOption(number);
  if (!option) return Status::NotFound;
  if (!IsFastFlow()) {
    const Status priorities =
        SetLegacyBootPriorities(remaining_order.empty() ? std::span{&number, 1} : remaining_order);
    // A machine without a legacy BIOS has no priorities to set.
    if (priorities != Status::NotFound)
      ReportIfFailed(priorities, "Legacy boot priorities not set");
  }
  return LaunchAsCurrent(*option);
}

Status BootFirmwareFile(const Guid& file) {
  return BootFromEach(efi::FirmwareVolume2Protocol::kGuid,
                      [&](DevicePath& volume) { volume.Append(efi::FirmwareFileNode{file}); });
}

Status BootFilePath(StringView path) {
  return BootFromEach(efi::SimpleFileSystemProtocol::kGuid,
                      [&](DevicePath& file_system) { file_system.AppendFile(path); });
}

void RetryLegacyGroupDevices() {
  const Result<BbsTable> table = GetBbsTable();
  const auto current = GetVariableAs<uint16_t>(kBootCurrent, efi::kGlobalVariableGuid);
  const engine::BootOptionRecord* option = current ? engine::FindBootOption(*current) : nullptr;
  if (!table || !option || !option->IsLegacy()) return;
  for (size_t device = 1; device < option->bbs_devices.size(); ++device) {
    // A device that does not boot gives way to the next one.
    (void)table->bios->LegacyBoot(table->bios, option->device_path.Raw(), 0, nullptr);
  }
}

}  // namespace post
