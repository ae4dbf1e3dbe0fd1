#include "post/hooks/boot_hooks.h"

#include <array>

#include "engine/support/platform_services.h"
#include "platform/debug.h"
#include "platform/efi/acpi.h"
#include "platform/efi/console.h"
#include "platform/efi/storage.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "post/boot/image_loader.h"
#include "post/setup_options.h"

namespace post {
namespace {

constexpr size_t kTableAlignment = 16;
constexpr size_t kRsdpSize = 36;
constexpr size_t kSmbiosEntryPointSize = 31;
constexpr char kUefiMark[] = "IFE$";

// Whether console input was announced, and the event that waits for it; only in this file.
struct {
  bool signalled = false;
  Event arrival;
} console_input;

// Where the RSDP was copied, which SetLegacyRegionDram clears later.
LegacyTableCopyProtocol::Copy rsdp_copy{};

// While it lives, reads and writes of E0000-FFFFF go to DRAM in place of the ROM.
class LegacyRegionInDram {
 public:
  LegacyRegionInDram() {
    for (uint64_t& type : types_) type = kReadWriteDram;
    SwapTypes();
  }
  LegacyRegionInDram(const LegacyRegionInDram&) = delete;
  ~LegacyRegionInDram() { SwapTypes(); }

 private:
  static constexpr uint32_t kSystemConfiguration = 0xC0010010;
  static constexpr uint64_t kFixedDramControl = 1 << 18 | 1 << 19;
  static constexpr uint64_t kReadWriteDram = 0x1818181818181818;
  static constexpr std::array<uint32_t, 4> kFixedRangeRegisters{0x26E, 0x26F, 0x26C, 0x26D};

  void SwapTypes() {
    const uint64_t configuration = hardware::ReadMsr(kSystemConfiguration);
    hardware::WriteMsr(kSystemConfiguration, configuration | kFixedDramControl);
    for (size_t i = 0; i < types_.size(); ++i) {
      const uint32_t msr = kFixedRangeRegisters[i];
      hardware::WriteMsr(msr, std::exchange(types_[i], hardware::ReadMsr(msr)));
    }
    hardware::WriteMsr(kSystemConfiguration, configuration);
  }

  std::array<uint64_t, kFixedRangeRegisters.size()> types_;
};

Status CheckFileOnFixedDisk(efi::Handle handle, const String& path) {
  const auto* disk = HandleProtocol<efi::BlockIoProtocol>(handle);
  if (!disk || disk->media->removable) return Status::NotFound;
  auto* file_system = HandleProtocol<efi::SimpleFileSystemProtocol>(handle);
  efi::FileProtocol* root = nullptr;
  TRY(file_system->OpenVolume(file_system, &root));
  // Close always closes the file, whatever it answers.
  const ScopeExit close_root{[root] { (void)root->Close(root); }};
  efi::FileProtocol* file = nullptr;
  TRY(root->Open(root, &file, path.c_str(), efi::FileMode::Read, efi::FileAttribute::None));
  return file->Close(file);
}

}  // namespace

Status PollPlatformPostKeys() {
  auto* protocol = LocateProtocol<PostKeyPollProtocol>();
  return protocol ? protocol->Poll(protocol, 0) : Status::NotFound;
}

void SignalConInConnected() {
  if (console_input.signalled) return;
  if (SystemTable().con_in) {
    console_input.signalled = true;
    console_input.arrival.Close();
    ReportIfFailed(SignalEventGroup(kConInConnectedGuid), "Console input arrival not signalled");
  } else if (!console_input.arrival) {
    auto event = Event::OnProtocol(efi::SimpleTextInputProtocol::kGuid,
                                   [](efi::EventHandle, void*) { SignalConInConnected(); });
    if (event) console_input.arrival = std::move(*event);
  }
}

Status CopyLegacyTablesOnBoot() {
  const void* rsdp = FindConfigurationTable(efi::kAcpi20TableGuid);
  if (!rsdp) rsdp = FindConfigurationTable(efi::kAcpi10TableGuid);
  auto* region = LocateProtocol<LegacyTableCopyProtocol>();
  if (!rsdp || !region) return Status::NotFound;
  if (GetVariable(u"Exitflag", LegacyTableCopyProtocol::kGuid)) return Status::Success;

  if (Failed(region->CopyTable(rsdp, kTableAlignment, kRsdpSize, &rsdp_copy))) rsdp_copy = {};
  LegacyTableCopyProtocol::Copy copy{};
  const Status status = region->CopyTable(kUefiMark, kTableAlignment, sizeof kUefiMark, &copy);
  const void* smbios = FindConfigurationTable(efi::kSmbiosEntryPointGuid);
  return smbios ? region->CopyTable(smbios, kTableAlignment, kSmbiosEntryPointSize, &copy) : status;
}

void SetLegacyRegionDram() {
  if (rsdp_copy.address == 0) return;
  if (ReadSetupOptions().value_or({}).csm_support != SetupVariable::kCsmEnabled) return;
  const LegacyRegionInDram writable;
  for (uint64_t i = 0; i < rsdp_copy.length; ++i) hardware::WriteMmio8(rsdp_copy.address + i, 0);
}

Status CallPreBootProtocol() {
  auto* protocol = LocateProtocol<BootEventProtocol>();
  return protocol ? protocol->BeforeBoot() : Status::NotFound;
}

Status CallPostBootProtocol() {
  auto* protocol = LocateProtocol<BootEventProtocol>();
  return protocol ? protocol->AfterBoot() : Status::NotFound;
}

Status BootOsLoaderDirect() {
  auto* protocol = LocateProtocol<OsLoaderBootProtocol>();
  if (!protocol) return Status::NotFound;
  OsLoaderBootProtocol::Record record{};
  TRY(protocol->GetRecord(&record));
  if (record.mode != record.kStartLoader || !protocol->IsRequested()) return Status::Success;

  const String path = Format(u"EFI\\%s\\Boot\\bootmgfw.efi", Ucs2Field(record.folder));
  Status status = Status::NotFound;
  for (const efi::Handle handle : LocateHandles<efi::SimpleFileSystemProtocol>()) {
    status = CheckFileOnFixedDisk(handle, path);
    if (Failed(status)) continue;
    const efi::Handle image = TRY(LoadImageAt(handle, path));
    engine::SignalProtocolGuid(kBeforeStartImageGuid);
    return BootServices().StartImage(image, nullptr, nullptr);
  }
  return status;
}

}  // namespace post
