#include "frontend/tools/usb_files.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/protocol.h"

namespace frontend {
namespace {

constexpr size_t kEntryBufferSize = 1024;
constexpr char16_t kSeparator = u'\\';

bool IsUsbNode(const DevicePathNode& node) {
  return node.kind == efi::DevicePathKind::Usb || node.kind == efi::DevicePathKind::UsbClass ||
         node.kind == efi::DevicePathKind::UsbWwid;
}

bool IsOnUsb(efi::Handle handle) {
  Result<DevicePath> path = DevicePath::OfHandle(handle);
  if (!path) return false;
  return std::ranges::any_of(path->Nodes(), IsUsbNode);
}

struct SplitPath {
  efi::SimpleFileSystemProtocol* file_system = nullptr;
  String rest;  // from the root, with its leading backslash
};

Result<SplitPath> Split(StringView path) {
  const size_t colon = path.find(u':');
  if (colon == StringView::npos) return Status::InvalidParameter;
  const StringView drive = path.substr(0, colon + 1);
  for (const UsbVolume& volume : ListUsbVolumes()) {
    if (volume.name != drive) continue;
    String rest{path.substr(colon + 1)};
    if (rest.empty() || rest.front() != kSeparator) rest.insert(rest.begin(), kSeparator);
    return SplitPath{volume.file_system, std::move(rest)};
  }
  return Status::NotFound;
}

Result<efi::FileProtocol*> OpenRoot(efi::SimpleFileSystemProtocol* file_system) {
  efi::FileProtocol* root = nullptr;
  TRY(file_system->OpenVolume(file_system, &root));
  return root;
}

Result<efi::FileProtocol*> Open(StringView path, efi::FileMode mode) {
  const SplitPath split = TRY(Split(path));
  efi::FileProtocol* root = TRY(OpenRoot(split.file_system));
  efi::FileProtocol* file = nullptr;
  const Status status = root->Open(root, &file, split.rest.c_str(), mode, efi::FileAttribute::None);
  root->Close(root);
  if (Failed(status)) return status;
  return file;
}

Result<FolderEntry> ParseEntry(Bytes bytes) {
  ByteReader in{bytes};
  const auto info = TRY(in.Read<efi::FileInfo>());
  return FolderEntry{TRY(in.ReadUcs2String()),
                     HasFlag(info.attribute, efi::FileAttribute::Directory), info.file_size,
                     info.modification_time};
}

bool Matches(const FolderEntry& entry, std::span<const StringView> patterns) {
  if (entry.folder) return entry.name != u".";
  return std::ranges::any_of(patterns, [&](StringView pattern) {
    return StringView{entry.name}.find(pattern) != StringView::npos;
  });
}

}  // namespace

std::vector<UsbVolume> ListUsbVolumes() {
  std::vector<UsbVolume> volumes;
  for (efi::Handle handle : LocateHandles<efi::SimpleFileSystemProtocol>()) {
    if (!IsOnUsb(handle)) continue;
    auto* file_system = HandleProtocol<efi::SimpleFileSystemProtocol>(handle);
    if (!file_system) continue;
    volumes.push_back({Format(u"USB%d:", volumes.size() + 1), file_system});
  }
  return volumes;
}

UsbFile::~UsbFile() {
  if (file_) file_->Close(file_);
}

Result<ByteVector> UsbFile::ReadAll() {
  ByteVector data;
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    size_t size = kChunk;
    const size_t start = data.size();
    data.resize(start + kChunk);
    TRY(file_->Read(file_, &size, data.data() + start));
    data.resize(start + size);
    if (size == 0) return data;
  }
}

Status UsbFile::WriteAll(Bytes data) {
  size_t size = data.size();
  TRY(file_->Write(file_, &size, data.data()));
  if (size != data.size()) return Status::VolumeFull;
  return file_->Flush(file_);
}

Status UsbFile::Delete() {
  efi::FileProtocol* file = std::exchange(file_, nullptr);
  return file->Delete(file);
}

Result<UsbFile> OpenFileByPath(StringView path, OpenFor purpose) {
  using enum efi::FileMode;
  const efi::FileMode mode = purpose == OpenFor::Reading ? Read : Read | Write | Create;
  return UsbFile{TRY(Open(path, mode))};
}

Result<std::vector<FolderEntry>> ListFolder(StringView path, std::span<const StringView> patterns) {
  UsbFile folder{TRY(Open(path, efi::FileMode::Read))};
  std::vector<FolderEntry> entries;
  ByteVector buffer(kEntryBufferSize);
  for (;;) {
    size_t size = buffer.size();
    TRY(folder.ReadEntry(buffer.data(), &size));
    if (size == 0) return entries;
    Result<FolderEntry> entry = ParseEntry(Bytes{buffer}.first(size));
    if (entry && Matches(*entry, patterns)) entries.push_back(std::move(*entry));
  }
}

String ParentFolder(StringView path) {
  String folder{path};
  while (!folder.empty() && folder.back() == kSeparator) folder.pop_back();
  const size_t cut = folder.rfind(kSeparator);
  if (cut == String::npos) return String{path};
  return folder.substr(0, cut + 1);
}

}  // namespace frontend
