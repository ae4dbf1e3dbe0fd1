#include "frontend/tools/file_access.h"

#include <array>

#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace frontend {

String Volume::Name() const { return Format(u"fs%d:\\", number); }

bool IsUsbPath(const DevicePath& path) {
  bool usb = false;
  for (const DevicePathNode& node : path.Nodes()) {
    if (node.Type() == efi::DevicePathType::Messaging) {
      if (node.kind != efi::DevicePathKind::Usb) return usb;
      usb = true;
    } else if (node.kind == efi::DevicePathKind::CdRom) {
      return false;
    }
  }
  return usb;
}

namespace {

// The information of a volume with a long label does not fit, and the size is then not told.
std::optional<uint64_t> ReadMegabytes(efi::Handle handle) {
  constexpr size_t kInfoRoom = 66;
  constexpr int kMegabyteShift = 20;
  auto* file_system = HandleProtocol<efi::SimpleFileSystemProtocol>(handle);
  efi::FileProtocol* root = nullptr;
  if (!file_system || Failed(file_system->OpenVolume(file_system, &root))) return std::nullopt;
  const OpenedFile root_owner{root};
  std::array<uint8_t, kInfoRoom> room{};
  size_t size = room.size();
  if (Failed(root->GetInfo(root, &efi::FileSystemInfo::kGuid, &size, room.data()))) {
    return std::nullopt;
  }
  const Result<efi::FileSystemInfo> info = ReadAt<efi::FileSystemInfo>(Bytes{room}.first(size));
  if (!info) return std::nullopt;
  return info->volume_size >> kMegabyteShift;
}

}  // namespace

std::vector<Volume> ListVolumes() {
  std::vector<Volume> volumes;
  for (const efi::Handle handle : LocateHandles<efi::SimpleFileSystemProtocol>()) {
    const auto* path = HandleProtocol<efi::DevicePathProtocol>(handle);
    volumes.push_back({volumes.size(), handle, path && IsUsbPath(DevicePath::FromRaw(path)),
                       ReadMegabytes(handle)});
  }
  return volumes;
}

OpenedFile::~OpenedFile() {
  if (file_) file_->Close(file_);
}

Status OpenedFile::Close() {
  efi::FileProtocol* file = std::exchange(file_, nullptr);
  if (!file) return Status::Success;
  const Status flushed = file->Flush(file);
  file->Close(file);
  return flushed;
}

void OpenedFile::Delete() {
  if (efi::FileProtocol* file = std::exchange(file_, nullptr)) (void)file->Delete(file);
}

Result<OpenedFile> OpenFileByPath(std::span<const Volume> volumes, StringView path,
                                  efi::FileMode mode) {
  const size_t colon = path.find(u':');
  const StringView volume_name = colon == StringView::npos ? path : path.substr(0, colon);
  const size_t digits = volume_name.find_first_not_of(u"fs");
  const std::optional<uint64_t> number =
      digits == StringView::npos ? std::nullopt : ParseUnsigned(volume_name.substr(digits));
  if (!number || *number >= volumes.size()) return Status::NotFound;

  auto* file_system = HandleProtocol<efi::SimpleFileSystemProtocol>(volumes[*number].handle);
  efi::FileProtocol* root = nullptr;
  if (!file_system) return Status::NotFound;
  TRY(file_system->OpenVolume(file_system, &root));
  const OpenedFile root_owner{root};

  const size_t slash = path.find(u'\\');
  const String name{slash == StringView::npos ? StringView{} : path.substr(slash)};
  efi::FileProtocol* file = nullptr;
  TRY(root->Open(root, &file, name.c_str(), mode, efi::FileAttribute{}));
  if (mode == efi::FileMode::Read) (void)file->SetPosition(file, 0);
  return OpenedFile{file};
}

Status WriteFileBuffer(efi::FileProtocol& file, Bytes data) {
  TRY(file.SetPosition(&file, 0));
  size_t written = data.size();
  TRY(file.Write(&file, &written, data.data()));
  return written == data.size() ? Status::Success : Status::VolumeFull;
}

}  // namespace frontend
