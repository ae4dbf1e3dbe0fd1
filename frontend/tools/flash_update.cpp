#include "frontend/tools/flash_update.h"

#include <algorithm>

#include "frontend/tools/firmware_volume_reader.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace frontend {
namespace {

constexpr uint64_t kSettleAfterFlash = 500'000;  // Microseconds.

struct ProgressState {
  const uint32_t* counter = nullptr;
  uint32_t start = 0;
  const FlashProgressDisplay* display = nullptr;
};

// The progress of the one flash write under way, reached only in this file.
ProgressState progress;

void OnFlashProgress() {
  if (!progress.counter || !progress.display) return;
  const uint32_t done = progress.start - *progress.counter;
  if (done <= progress.start) (*progress.display)(done, progress.start);
}

void IgnoreProgress() {}

// The driver takes the image by its address alone and reads as much as it expects, which for a
// driver of this board is at most what its flash part holds: a shorter image is handed over padded
// as erased flash, so that no read goes past the copy.
ByteVector DriverCopy(Bytes bios) {
  constexpr uint8_t kErased = 0xFF;
  ByteVector copy(std::max<size_t>(bios.size(), settings::kFlashSize), kErased);
  std::ranges::copy(bios, copy.begin());
  return copy;
}

void UninstallFlashDrivers() {
  while (auto* flash = LocateProtocol<FlashProtocol>()) {
    bool removed = false;
    for (const efi::Handle handle : LocateHandles<FlashProtocol>()) {
      if (HandleProtocol<FlashProtocol>(handle) != flash) continue;
      removed = Succeeded(UninstallProtocol(handle, flash)) || removed;
    }
    if (!removed) return;
  }
}

std::string_view InfoText(const char* text) { return text ? std::string_view{text} : ""; }

// Lifts the lock of LockConsoleInput, when it holds.
void UnlockConsoleInput() {
  auto* control = LocateProtocol<ConsoleControlProtocol>();
  ScreenMode mode = ScreenMode::Graphics;
  bool locked = false;
  if (!control || Failed(control->GetMode(control, &mode, nullptr, &locked)) || !locked) return;
  ReportIfFailed(control->LockStdIn(control, String{settings::kConsoleLockPassword}.c_str()),
                 "Console input not unlocked");
}

}  // namespace

void LockConsoleInput(bool extended_reset) {
  auto* control = LocateProtocol<ConsoleControlProtocol>();
  if (control)
    ReportIfFailed(control->LockStdIn(control, String{settings::kConsoleLockPassword}.c_str()),
                   "Console input not locked");
  efi::SimpleTextInputProtocol* input = SystemTable().con_in;
  if (input) ReportIfFailed(input->Reset(input, extended_reset), "Console input not reset");
}

Result<Bytes> SkipCapsuleHeader(Bytes image) {
  const auto header = ReadAt<FirmwareCapsuleHeader>(image);
  if (!header || header->guid != kFirmwareCapsuleHeaderGuid || header->image_size != image.size())
    return image;
  if (header->image_offset < sizeof(FirmwareCapsuleHeader) || header->image_offset >= image.size())
    return Status::InvalidParameter;
  return image.subspan(header->image_offset);
}

Status LoadFlashDriverFromImage(Bytes image) {
  const Bytes bios = TRY(SkipCapsuleHeader(image));
  FirmwareVolumeReader reader{FirmwareDecoders()};
  const FoundSection driver =
      TRY(reader.FindFfsFileSection(bios, kFlashDriverFileGuid, efi::SectionType::Pe32));
  UninstallFlashDrivers();

  const Bytes code = driver.Data();
  efi::Handle loaded = nullptr;
  const Status status =
      BootServices().LoadImage(false, ImageHandle(), nullptr, code.data(), code.size(), &loaded);
  if (Failed(status)) {
    // A driver that the firmware refused to trust is loaded all the same, and must not stay.
    if (loaded)
      ReportIfFailed(BootServices().UnloadImage(loaded), "flash: refused driver not unloaded");
    DebugPrint("flash: the driver did not load: %r", status);
    return status;
  }
  return BootServices().StartImage(loaded, nullptr, nullptr);
}

Result<FlashProtocol*> ValidateBiosImage(Bytes image) {
  const ByteVector bios = DriverCopy(TRY(SkipCapsuleHeader(image)));
  auto* flash = LocateProtocol<FlashProtocol>();
  if (!flash || !flash->info || !flash->Validate) return Status::NotFound;
  if (flash->info->options) *flash->info->options = FlashInfoBlock::kDefaultOptions;
  if (flash->Validate(bios.data(), IgnoreProgress, FlashProtocol::kBlockKilobytes) != 0)
    return Status::Unsupported;
  return flash;
}

Status FlashBiosImage(Bytes image, const FlashProgressDisplay& display, String& message) {
  auto* flash = LocateProtocol<FlashProtocol>();
  const auto bios = SkipCapsuleHeader(image);
  if (!flash || !flash->info || !flash->Flash || !bios) {
    message = u"Updating failed!";
    return bios ? Status::NotFound : bios.error();
  }
  const ByteVector copy = DriverCopy(*bios);
  LockConsoleInput(false);
  FlashInfoBlock& info = *flash->info;
  progress = {info.blocks_left, info.blocks_left ? *info.blocks_left : 0, &display};
  const ScopeExit forget_progress{[] { progress = {}; }};
  if (info.options) *info.options = FlashInfoBlock::kDefaultOptions;
  if (flash->Flash(copy.data(), OnFlashProgress, FlashProtocol::kBlockKilobytes) != 0) {
    // The tool stays open after a failed write, and must be worked with the keys again.
    UnlockConsoleInput();
    message = Widen(InfoText(info.error_text));
    if (message.empty()) message = u"Updating failed!";
    return Status::Unsupported;
  }
  (void)BootServices().Stall(kSettleAfterFlash);  // Stall has no failure to give.
  return Status::Success;
}

NewBiosInfo ReadNewBiosInfo(const FlashProtocol& flash) {
  const FlashInfoBlock& info = *flash.info;
  return {std::string{InfoText(info.model)}, std::string{InfoText(info.version_major)},
          std::string{InfoText(info.version_minor)}, std::string{InfoText(info.date)}};
}

}  // namespace frontend
