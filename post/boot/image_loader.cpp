#include "post/boot/image_loader.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "platform/debug.h"
#include "platform/efi/storage.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "post/boot/driver_health.h"
#include "post/boot/usb_paths.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "post/screen/boot_logo_table.h"
#include "post/text/console.h"
#include "resources/string_id.h"

namespace post {
namespace {

bool IsSamePartition(const efi::HardDriveNode& a, const efi::HardDriveNode& b) {
  return a.partition_number == b.partition_number && a.signature_type == b.signature_type &&
         std::equal(std::begin(a.signature), std::end(a.signature), b.signature);
}

Result<efi::Handle> TellIfRefused(Result<efi::Handle> image) {
  if (!image) ShowBootImageRefused(image.error());
  return image;
}

Result<efi::Handle> FindFileSystem(const DevicePath& path) {
  if (const efi::Handle usb = FindFileSystemOfDevice(path)) return usb;
  const auto located = LocateDevicePath(efi::SimpleFileSystemProtocol::kGuid, path);
  if (!located || !located->remaining.Empty()) return Status::NotFound;
  return located->handle;
}

// A read makes a drive notice that its medium has changed.
void TouchMedium(efi::Handle device) {
  auto* disk = HandleProtocol<efi::BlockIoProtocol>(device);
  if (!disk) return;
  if (const Result<PoolBuffer> block = PoolBuffer::Allocate(disk->media->block_size)) {
    // What the read gives is not used, and a failure is the drive's news of the change itself.
    (void)disk->ReadBlocks(disk, disk->media->media_id, 0, block->size(), block->data());
  }
}

void ShowSecureBootNotice() {
  SetScreenMode(ScreenMode::Text);
  SelectTextMode();
  ClearScreenAndConsole();
  const StringId label = StringId::Ok;
  uint8_t button = 0;
  ReportIfFailed(PostManager().ShowOptionMessageBox(
                     engine::GetHiiString(StringId::SecureBootViolation).c_str(),
                     engine::GetHiiString(StringId::SecureBootViolationHelp).c_str(), nullptr,
                     message_box_flags::kCritical, MessageBoxType::OwnLabels, &label, 1, nullptr, 0,
                     &button, nullptr),
                 "Secure boot notice not shown");
}

}  // namespace

bool StartsWithHardDrive(const DevicePath& path) {
  return path.Raw()->kind == efi::DevicePathKind::HardDrive;
}

std::optional<DevicePath> ExpandHardDiskShortPath(const DevicePath& path) {
  if (!StartsWithHardDrive(path)) return std::nullopt;
  const std::vector<DevicePathNode> nodes = path.Nodes();
  const auto wanted = nodes.front().As<efi::HardDriveNode>();
  if (!wanted) return std::nullopt;

  for (const efi::Handle handle : LocateHandles<efi::BlockIoProtocol>()) {
    if (!HandleProtocol<efi::BlockIoProtocol>(handle)->media->logical_partition) continue;
    Result<DevicePath> full = DevicePath::OfHandle(handle);
    if (!full || full->Empty()) continue;
    const auto partition = full->Nodes().back().As<efi::HardDriveNode>();
    if (!partition || !IsSamePartition(*partition, *wanted)) continue;
    for (const DevicePathNode& node : std::span{nodes}.subspan(1)) full->Append(node);
    return std::move(*full);
  }
  return std::nullopt;
}

Result<efi::Handle> LoadImageAt(const DevicePath& path) {
  efi::Handle image = nullptr;
  const Status status =
      BootServices().LoadImage(true, ImageHandle(), path.Raw(), nullptr, 0, &image);
  // An image that may not be started is loaded all the same.
  if (status == Status::SecurityViolation && image) {
    ReportIfFailed(BootServices().UnloadImage(image), "Refused image not unloaded");
  }
  TRY(status);
  return image;
}

Result<efi::Handle> LoadImageAt(efi::Handle file_system, StringView file) {
  Result<DevicePath> path = DevicePath::OfHandle(file_system);
  if (!path) return Status::NotFound;
  return LoadImageAt(path->AppendFile(file));
}

bool IsRefusal(Status load_status) {
  return load_status == Status::SecurityViolation || load_status == Status::AccessDenied;
}

Result<efi::Handle> LoadBootImage(DevicePath path) {
  if (StartsWithHardDrive(path)) {
    std::optional<DevicePath> full = ExpandHardDiskShortPath(path);
    if (!full) return Status::NotFound;
    path = std::move(*full);
  }
  Result<efi::Handle> image = TellIfRefused(LoadImageAt(path));
  if (!image && Succeeded(CheckDriverHealthBeforeBoot(path)))
    image = TellIfRefused(LoadImageAt(path));
  if (image) return image;

  // A refusal outweighs a fallback that is not there: the caller tells the user why.
  const Status first_failure = image.error();
  const Result<efi::Handle> file_system = FindFileSystem(path);
  if (file_system) {
    TouchMedium(*file_system);
    image = TellIfRefused(LoadImageAt(*file_system, kRemovableMediaLoader));
    if (image || IsRefusal(image.error())) return image;
  }
  if (IsRefusal(first_failure)) return first_failure;
  return file_system ? image : Result<efi::Handle>{file_system.error()};
}

void ShowSecurityViolation(Status legacy_boot_status) {
  if (legacy_boot_status == Status::SecurityViolation) ShowSecureBootNotice();
}

void ShowBootImageRefused(Status load_status) {
  if (!IsRefusal(load_status)) return;
  const ScopedValue box_restores_screen{engine::State().post_state, PostState::InSetup};
  ShowSecureBootNotice();
  InstallBgrtTable();
}

}  // namespace post
