#include "frontend/tools/file_access.h"

#include "platform/byte_reader.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace frontend {
namespace {

// A file-system information record with a label longer than this leaves the size unknown.
constexpr size_t kFileSystemInfoSize = 66;
constexpr size_t kFileInfoSize = 288;
constexpr unsigned kMebibyteShift = 20;

VolumeList volume_list;

OpenFile OpenRoot(efi::Handle handle) {
  auto* file_system = HandleProtocol<efi::SimpleFileSystemProtocol>(handle);
  efi::FileProtocol* root = nullptr;
  if (!file_system || Failed(file_system->OpenVolume(file_system, &root))) return {};
  return OpenFile{root};
}

std::optional<uint64_t> VolumeSize(efi::Handle handle) {
  const OpenFile root = OpenRoot(handle);
  if (!root) return std::nullopt;
  alignas(8) uint8_t buffer[kFileSystemInfoSize] = {};
  size_t size = sizeof buffer;
  if (Failed(root->GetInfo(root.get(), &efi::FileSystemInfo::kGuid, &size, buffer)))
    return std::nullopt;
  const auto info = ReadAt<efi::FileSystemInfo>(Bytes{buffer, size});
  if (!info) return std::nullopt;
  return info->volume_size;
}

// Reads file information into a buffer that grows once to what the firmware asks for.
Result<ByteVector> ReadInfo(efi::FileProtocol& file, const Guid& type, size_t size_hint) {
  ByteVector buffer(size_hint);
  size_t size = buffer.size();
  Status status = file.GetInfo(&file, &type, &size, buffer.data());
  if (status == Status::BufferTooSmall) {
    buffer.resize(size);
    status = file.GetInfo(&file, &type, &size, buffer.data());
  }
  TRY(status);
  buffer.resize(std::min(size, buffer.size()));
  return buffer;
}

// The next entry of a folder, or none at its end or on a failure.
std::optional<ByteVector> ReadEntry(efi::FileProtocol& folder, ByteVector& buffer) {
  size_t size = buffer.size();
  Status status = folder.Read(&folder, &size, buffer.data());
  if (status == Status::BufferTooSmall || (Succeeded(status) && size > buffer.size())) {
    buffer.resize(size);
    status = folder.Read(&folder, &size, buffer.data());
  }
  if (Failed(status) || size == 0 || size > buffer.size()) return std::nullopt;
  return ByteVector(buffer.begin(), buffer.begin() + size);
}

std::optional<DirectoryEntry> ParseEntry(Bytes data) {
  ByteReader in{data};
  const auto info = in.Read<efi::FileInfo>();
  if (!info) return std::nullopt;
  const String name = Ucs2Field(in.Rest());
  const bool directory = HasFlag(info->attribute, efi::FileAttribute::Directory);
  return DirectoryEntry{name, directory, directory ? 0 : info->file_size, info->modification_time};
}

bool Holds(StringView name, StringView pattern) { return name.find(pattern) != StringView::npos; }

}  // namespace

VolumeList& Volumes() { return volume_list; }

Status GetVolumeList() {
  FreeVolumeList();
  return BuildVolumeList(volume_list) ? Status::Success : Status::Unsupported;
}

void FreeVolumeList() { volume_list = {}; }

bool IsUsbDevicePath(const DevicePath& path) {
  bool usb = false;
  for (const DevicePathNode& node : path.Nodes()) {
    if (node.kind == efi::DevicePathKind::Usb) {
      usb = true;
    } else if (node.Type() == efi::DevicePathType::Messaging) {
      return usb;
    } else if (node.kind == efi::DevicePathKind::CdRom) {
      return false;
    }
  }
  return usb;
}

bool BuildVolumeList(VolumeList& list) {
  list = {};
  for (const efi::Handle handle : LocateHandles<efi::SimpleFileSystemProtocol>()) {
    const size_t number = list.volumes.size();
    const auto path = DevicePath::OfHandle(handle);
    Volume volume{handle, path && IsUsbDevicePath(*path), Format(u"fs%d:\\", number)};
    const std::optional<uint64_t> size = VolumeSize(handle);
    volume.label = size ? Format(u"fs%d:\\ [%d MB]", number, *size >> kMebibyteShift) : volume.name;
    if (volume.on_usb) {
      const size_t ordinal = list.usb_volumes.size();
      list.usb_volumes.push_back(number);
      list.usb_labels.push_back(
          size ? Format(u"fs%d:\\ [%s %d MB]", ordinal, u"USB", *size >> kMebibyteShift)
               : volume.name);
    }
    list.volumes.push_back(std::move(volume));
  }
  return !list.volumes.empty();
}

uint64_t ParseVolumeNumber(StringView path) {
  StringView text = path.substr(0, path.find(u':'));
  for (const char16_t trimmed : {u'f', u's'}) {
    while (text.starts_with(trimmed)) text.remove_prefix(1);
    while (text.ends_with(trimmed)) text.remove_suffix(1);
  }
  while (text.starts_with(u' ')) text.remove_prefix(1);
  uint64_t number = 0;
  for (const char16_t c : text) {
    if (!IsDigit(c)) break;
    const uint64_t digit = c - u'0';
    if (number > (UINT64_MAX - digit) / 10) return UINT64_MAX;
    number = number * 10 + digit;
  }
  return number;
}

OpenFile OpenFileByPath(const VolumeList& list, StringView path, efi::FileMode mode) {
  const uint64_t number = ParseVolumeNumber(path);
  if (number >= list.volumes.size()) return {};
  const OpenFile root = OpenRoot(list.volumes[number].handle);
  if (!root) return {};
  const size_t separator = path.find(u'\\');
  const String name{separator == StringView::npos ? StringView{} : path.substr(separator)};
  efi::FileProtocol* file = nullptr;
  if (Failed(root->Open(root.get(), &file, name.c_str(), mode, efi::FileAttribute::None)))
    return {};
  OpenFile opened{file};
  if (mode == efi::FileMode::Read) file->SetPosition(file, 0);
  return opened;
}

PoolBuffer ReadWholeFile(efi::FileProtocol& file) {
  if (Failed(file.SetPosition(&file, 0))) return {};
  const auto info_bytes = ReadInfo(file, efi::FileInfo::kGuid, kFileInfoSize);
  if (!info_bytes) return {};
  const auto info = ReadAt<efi::FileInfo>(*info_bytes);
  if (!info || info->file_size == 0 || info->file_size > SIZE_MAX) return {};
  auto buffer = PoolBuffer::Allocate(info->file_size);
  if (!buffer) return {};
  size_t size = buffer->size();
  if (Failed(file.Read(&file, &size, buffer->data())) || size != buffer->size()) return {};
  return *std::move(buffer);
}

size_t WriteFileBuffer(efi::FileProtocol& file, Bytes data) {
  if (Failed(file.SetPosition(&file, 0))) return 0;
  size_t size = data.size();
  if (Failed(file.Write(&file, &size, data.data()))) return 0;
  return size;
}

std::optional<std::vector<DirectoryEntry>> ListDirectory(const VolumeList& list, StringView path,
                                                         StringView pattern,
                                                         StringView other_pattern) {
  OpenFile folder = OpenFileByPath(list, path, efi::FileMode::Read);
  if (!folder) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  ByteVector buffer(kFileInfoSize);
  while (const auto data = ReadEntry(*folder.get(), buffer)) {
    auto entry = ParseEntry(*data);
    if (!entry || entry->name == u".") continue;
    if (entry->directory || Holds(entry->name, pattern) || Holds(entry->name, other_pattern))
      entries.push_back(*std::move(entry));
  }
  return entries;
}

}  // namespace frontend
