#include "frontend/tools/file_access.h"

#include <algorithm>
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

String ParentFolder(StringView path) {
  const size_t cut = path.size() < 2 ? StringView::npos : path.rfind(u'\\', path.size() - 2);
  return String{cut == StringView::npos ? path : path.substr(0, cut + 1)};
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
  if (file_) (void)file_->Close(file_);  // Close always closes the file, whatever it answers.
}

Status OpenedFile::Flush() { return file_ ? file_->Flush(file_) : Status::Success; }

Status OpenedFile::Close() {
  const Status flushed = Flush();
  if (efi::FileProtocol* file = std::exchange(file_, nullptr))
    (void)file->Close(file);  // As above.
  return flushed;
}

Status OpenedFile::Delete() {
  efi::FileProtocol* file = std::exchange(file_, nullptr);
  return file ? file->Delete(file) : Status::Success;
}

namespace {

// The volume of the list that the path's name stands for.
const Volume* FindVolume(std::span<const Volume> volumes, StringView path) {
  const size_t colon = path.find(u':');
  const StringView volume_name = colon == StringView::npos ? path : path.substr(0, colon);
  const size_t digits = volume_name.find_first_not_of(u"fs");
  const std::optional<uint64_t> number =
      digits == StringView::npos ? std::nullopt : ParseUnsigned(volume_name.substr(digits));
  if (!number) return nullptr;
  const auto found = std::ranges::find(volumes, *number, &Volume::number);
  return found == volumes.end() ? nullptr : &*found;
}

// What follows the volume's name; nothing when the path has no backslash.
StringView PathInVolume(StringView path) {
  const size_t slash = path.find(u'\\');
  return slash == StringView::npos ? StringView{} : path.substr(slash);
}

}  // namespace

Result<OpenedFile> OpenFileOnVolume(efi::Handle volume, StringView path, efi::FileMode mode) {
  // A drive that was pulled has taken its protocols with it.
  auto* file_system = HandleProtocol<efi::SimpleFileSystemProtocol>(volume);
  efi::FileProtocol* root = nullptr;
  if (!file_system) return Status::NotFound;
  TRY(file_system->OpenVolume(file_system, &root));
  const OpenedFile root_owner{root};

  const String name{path};
  efi::FileProtocol* file = nullptr;
  TRY(root->Open(root, &file, name.c_str(), mode, efi::FileAttribute{}));
  // A file that was just opened is at its start already; this only makes sure.
  if (mode == efi::FileMode::Read) (void)file->SetPosition(file, 0);
  return OpenedFile{file};
}

Result<OpenedFile> OpenFileByPath(std::span<const Volume> volumes, StringView path,
                                  efi::FileMode mode) {
  const Volume* volume = FindVolume(volumes, path);
  if (!volume) return Status::NotFound;
  return OpenFileOnVolume(volume->handle, PathInVolume(path), mode);
}

FileWrite ReplaceFileOnVolume(efi::Handle volume, StringView path, Bytes data) {
  constexpr auto kReadWrite = efi::FileMode::Read | efi::FileMode::Write;
  // Writing over an older file would leave its tail where it was longer.
  Result<OpenedFile> old = OpenFileOnVolume(volume, path, kReadWrite);
  if (old ? old->Delete() != Status::Success : old.error() != Status::NotFound)
    return FileWrite::NotCreated;
  Result<OpenedFile> file = OpenFileOnVolume(volume, path, efi::FileMode::Create | kReadWrite);
  if (!file) return FileWrite::NotCreated;
  // Until the volume holds all of it, a drive pulled at once may have none of it.
  if (Failed(WriteFileBuffer(**file, data)) || Failed(file->Flush())) {
    // The write is already told as incomplete; a part that stays does not change that.
    (void)file->Delete();
    return FileWrite::Incomplete;
  }
  return Failed(file->Close()) ? FileWrite::Incomplete : FileWrite::Written;
}

FileWrite ReplaceFile(std::span<const Volume> volumes, StringView path, Bytes data) {
  const Volume* volume = FindVolume(volumes, path);
  if (!volume) return FileWrite::NotCreated;
  return ReplaceFileOnVolume(volume->handle, PathInVolume(path), data);
}

namespace {

constexpr size_t kFileInfoSize = 288;

// Reads file information into a buffer that grows once to what the firmware asks for.
Result<ByteVector> ReadFileInfo(efi::FileProtocol& file) {
  ByteVector buffer(kFileInfoSize);
  size_t size = buffer.size();
  Status status = file.GetInfo(&file, &efi::FileInfo::kGuid, &size, buffer.data());
  if (status == Status::BufferTooSmall) {
    buffer.resize(size);
    status = file.GetInfo(&file, &efi::FileInfo::kGuid, &size, buffer.data());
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
  const bool directory = HasFlag(info->attribute, efi::FileAttribute::Directory);
  return DirectoryEntry{Ucs2Field(in.Rest()), directory, directory ? 0 : info->file_size,
                        info->modification_time};
}

bool Holds(StringView name, StringView pattern) { return name.find(pattern) != StringView::npos; }

}  // namespace

PoolBuffer ReadWholeFile(efi::FileProtocol& file) {
  if (Failed(file.SetPosition(&file, 0))) return {};
  const auto info_bytes = ReadFileInfo(file);
  if (!info_bytes) return {};
  const auto info = ReadAt<efi::FileInfo>(*info_bytes);
  if (!info || info->file_size == 0 || info->file_size > SIZE_MAX) return {};
  auto buffer = PoolBuffer::Allocate(info->file_size);
  if (!buffer) return {};
  size_t size = buffer->size();
  if (Failed(file.Read(&file, &size, buffer->data())) || size != buffer->size()) return {};
  return *std::move(buffer);
}

Result<std::vector<DirectoryEntry>> ListDirectory(std::span<const Volume> volumes, StringView path,
                                                  StringView pattern, StringView other_pattern) {
  OpenedFile folder = TRY(OpenFileByPath(volumes, path, efi::FileMode::Read));
  std::vector<DirectoryEntry> entries;
  ByteVector buffer(kFileInfoSize);
  while (const auto data = ReadEntry(*folder, buffer)) {
    auto entry = ParseEntry(*data);
    if (!entry || entry->name == u".") continue;
    if (entry->directory || Holds(entry->name, pattern) || Holds(entry->name, other_pattern))
      entries.push_back(*std::move(entry));
  }
  return entries;
}

Status WriteFileBuffer(efi::FileProtocol& file, Bytes data) {
  TRY(file.SetPosition(&file, 0));
  size_t written = data.size();
  TRY(file.Write(&file, &written, data.data()));
  return written == data.size() ? Status::Success : Status::VolumeFull;
}

}  // namespace frontend
