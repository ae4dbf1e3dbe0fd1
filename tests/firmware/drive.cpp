#include "tests/firmware/drive.h"

#include "platform/byte_writer.h"
#include "platform/text.h"
#include "tests/firmware/service.h"

namespace fake {
namespace {

using efi::FileMode;
using efi::FileProtocol;

constexpr uint32_t kBlockSize = 512;

StringView ParentOf(StringView path) {
  const size_t separator = path.rfind(u'\\');
  return path.substr(0, separator == StringView::npos ? 0 : separator);
}

// The path from the root, without a leading backslash.
String Resolve(StringView folder, StringView name) {
  String path{name.starts_with(u'\\') ? u"" : folder};
  for (const StringView part : Split(name, u'\\')) {
    if (part == u"..")
      path = ParentOf(path);
    else if (!part.empty() && part != u".")
      path += (path.empty() ? u"" : u"\\") + String{part};
  }
  return path;
}

Status ReadZeros(void* buffer, size_t size) {
  std::fill_n(static_cast<uint8_t*>(buffer), size, 0);
  return Status::Success;
}

}  // namespace

struct Drive::File : FileProtocol {
  File(Drive& owner, String node_key, FileMode open_mode)
      : FileProtocol{1,
                     &Thunk<&File::DoOpen>::Call,
                     &Thunk<&File::DoClose>::Call,
                     &Thunk<&File::DoDelete>::Call,
                     &Thunk<&File::DoRead>::Call,
                     &Thunk<&File::DoWrite>::Call,
                     &Thunk<&File::DoGetPosition>::Call,
                     &Thunk<&File::DoSetPosition>::Call,
                     &Thunk<&File::DoGetInfo>::Call,
                     &Thunk<&File::DoSetInfo>::Call,
                     &Thunk<&File::DoFlush>::Call},
        drive(owner),
        key(std::move(node_key)),
        mode(open_mode) {}

  template <auto Method>
  struct Thunk {
    template <class... Arguments>
    static Status Call(FileProtocol* self, Arguments... arguments) {
      return (static_cast<File*>(self)->*Method)(arguments...);
    }
  };

  Node& Self() { return drive.nodes_.at(key); }

  static ByteVector Describe(const Node& node, StringView name) {
    const efi::FileInfo info{
        .size = sizeof(info) + (name.size() + 1) * sizeof(char16_t),
        .file_size = node.data.size(),
        .physical_size = AlignUp(node.data.size(), kBlockSize),
        .modification_time = {2026, 3, 1, 12},
        .attribute = node.directory ? efi::FileAttribute::Directory : efi::FileAttribute::Archive};
    return ByteWriter{}.Write(info).WriteUcs2String(name).Take();
  }

  static ByteVector Describe(const Node& node) {
    return Describe(node, StringView{node.path}.substr(node.path.rfind(u'\\') + 1));
  }

  Status DoOpen(FileProtocol** opened, const char16_t* name, FileMode new_mode,
                efi::FileAttribute attribute) {
    TRY(Called("File.Open"));
    const StringView folder = Self().directory ? Self().path : ParentOf(Self().path);
    return drive.Open(Resolve(folder, name), new_mode, attribute, opened);
  }

  Status DoClose() {
    drive.open_.remove_if([this](const File& file) { return &file == this; });
    return Status::Success;
  }

  Status DoDelete() {
    const bool allowed = Succeeded(Called("File.Delete")) && HasFlag(mode, FileMode::Write);
    if (allowed) drive.nodes_.erase(key);
    (void)DoClose();  // Closing never fails.
    return allowed ? Status::Success : Status::WarnDeleteFailure;
  }

  Status ReadEntry(size_t* size, void* buffer) {
    std::vector<ByteVector> entries;
    if (!key.empty()) entries = {Describe(Self(), u"."), Describe(Self(), u"..")};
    for (const auto& [other, node] : drive.nodes_) {
      if (!other.empty() && ParentOf(other) == key) entries.push_back(Describe(node));
    }
    if (position >= entries.size()) return CopyOut({}, size, buffer);
    TRY(CopyOut(entries[position], size, buffer));
    ++position;
    return Status::Success;
  }

  Status DoRead(size_t* size, void* buffer) {
    TRY(Called("File.Read"));
    if (Self().directory) return ReadEntry(size, buffer);
    if (position > Self().data.size()) return Status::DeviceError;
    const Bytes rest = Bytes{Self().data}.subspan(position);
    const Bytes part = rest.first(std::min(*size, rest.size()));
    position += part.size();
    return CopyOut(part, size, buffer);
  }

  Status DoWrite(size_t* size, const void* buffer) {
    const size_t wanted = std::exchange(*size, 0);
    TRY(Called("File.Write"));
    if (Self().directory) return Status::Unsupported;
    if (!HasFlag(mode, FileMode::Write)) return Status::AccessDenied;
    ByteVector& data = Self().data;
    const size_t end = std::min(position + wanted, data.size() + drive.FreeSpace());
    if (end > position) {
      *size = end - position;
      data.resize(std::max(data.size(), end));
      // The file was made long enough above.
      (void)WriteBytesAt(data, std::exchange(position, end),
                         {static_cast<const uint8_t*>(buffer), *size});
    }
    return *size == wanted ? Status::Success : Status::VolumeFull;
  }

  Status DoGetPosition(uint64_t* out) {
    *out = position;
    return Status::Success;
  }

  Status DoSetPosition(uint64_t wanted) {
    position = wanted == UINT64_MAX ? Self().data.size() : wanted;
    return Status::Success;
  }

  Status DoGetInfo(const Guid* type, size_t* size, void* buffer) {
    TRY(Called("File.GetInfo"));
    if (*type == efi::FileInfo::kGuid) return CopyOut(Describe(Self()), size, buffer);
    if (*type != efi::FileSystemInfo::kGuid) return Status::Unsupported;
    const efi::FileSystemInfo info{.size = sizeof(info) + TerminatedBytes(drive.label_).size(),
                                   .read_only = drive.media.read_only,
                                   .volume_size = drive.capacity,
                                   .free_space = drive.FreeSpace(),
                                   .block_size = kBlockSize};
    return CopyOut(ByteWriter{}.Write(info).WriteUcs2String(drive.label_).View(), size, buffer);
  }

  // Changes the size and the name.
  Status DoSetInfo(const Guid* type, size_t size, const void* buffer) {
    TRY(Called("File.SetInfo"));
    if (*type != efi::FileInfo::kGuid) return Status::Unsupported;
    if (!HasFlag(mode, FileMode::Write)) return Status::AccessDenied;
    ByteReader in{{static_cast<const uint8_t*>(buffer), size}};
    const auto info = TRY(in.Read<efi::FileInfo>());
    const String path = Resolve(ParentOf(Self().path), TRY(in.ReadUcs2String()));
    if (ToUpper(path) != key && drive.nodes_.contains(ToUpper(path))) return Status::AccessDenied;
    Node node = std::move(drive.nodes_.extract(key).mapped());
    node.path = path;
    node.data.resize(info.file_size);
    key = ToUpper(path);
    drive.nodes_[key] = std::move(node);
    return Status::Success;
  }

  Status DoFlush() { return Called("File.Flush"); }

  Drive& drive;
  String key;
  FileMode mode;
  uint64_t position = 0;
};

DevicePath Drive::UsbPath(uint8_t port) {
  return DevicePath{}
      .Append(efi::AcpiNode{efi::AcpiNode::kPciRoot, 0})
      .Append(efi::PciNode{0, 2})
      .Append(efi::UsbNode{port, 0});
}

DevicePath Drive::SataPath(uint16_t port) {
  return DevicePath{}
      .Append(efi::AcpiNode{efi::AcpiNode::kPciRoot, 0})
      .Append(efi::PciNode{2, 31})
      .Append(efi::SataNode{port, 0xFFFF, 0});
}

Drive::Drive(const DevicePath& path, String label) : path_(path), label_(std::move(label)) {
  nodes_[u""].directory = true;
  media = {.present = true, .block_size = kBlockSize, .last_block = capacity / kBlockSize - 1};
  block_io_ = {.media = &media,
               .ReadBlocks = [](efi::BlockIoProtocol*, uint32_t, uint64_t, size_t size,
                                void* buffer) { return ReadZeros(buffer, size); }};
  disk_io_.ReadDisk = [](efi::DiskIoProtocol*, uint32_t, uint64_t, size_t size, void* buffer) {
    return ReadZeros(buffer, size);
  };
  file_system_.drive = this;
  file_system_.OpenVolume = [](efi::SimpleFileSystemProtocol* self, FileProtocol** root) {
    TRY(Called("OpenVolume"));
    return static_cast<FileSystem*>(self)->drive->Open(u"", FileMode::Read, {}, root);
  };

  Firmware::Get();
  Must(InstallProtocol(handle_, path_.Raw()), "install");
  Must(InstallProtocol(handle_, &block_io_), "install");
  Must(InstallProtocol(handle_, &disk_io_), "install");
  Must(InstallProtocol(handle_, &file_system_), "install");
}

Drive::~Drive() {
  Must(UninstallProtocol(handle_, &file_system_), "uninstall");
  Must(UninstallProtocol(handle_, &disk_io_), "uninstall");
  Must(UninstallProtocol(handle_, &block_io_), "uninstall");
  Must(UninstallProtocol(handle_, path_.Raw()), "uninstall");
}

void Drive::AddFile(StringView name, Bytes contents) {
  const String path = Resolve(u"", name);
  for (StringView folder = ParentOf(path); !folder.empty(); folder = ParentOf(folder))
    nodes_[ToUpper(folder)] = {String{folder}, true};
  nodes_[ToUpper(path)] = {path, false, ToVector(contents)};
}

const ByteVector* Drive::FindFile(StringView path) const {
  const auto node = nodes_.find(ToUpper(Resolve(u"", path)));
  return node == nodes_.end() || node->second.directory ? nullptr : &node->second.data;
}

std::vector<String> Drive::FileNames() const {
  std::vector<String> names;
  for (const auto& [key, node] : nodes_) {
    if (!node.directory) names.push_back(node.path);
  }
  return names;
}

uint64_t Drive::FreeSpace() const {
  uint64_t used = 0;
  for (const auto& [key, node] : nodes_) used += node.data.size();
  return capacity - std::min(used, capacity);
}

Status Drive::Open(const String& path, FileMode mode, efi::FileAttribute attribute,
                   FileProtocol** opened) {
  if (media.read_only && HasFlag(mode, FileMode::Write)) return Status::WriteProtected;
  const String key = ToUpper(path);
  if (!nodes_.contains(key)) {
    if (!HasFlag(mode, FileMode::Create) || !nodes_.contains(String{ParentOf(key)}))
      return Status::NotFound;
    nodes_[key] = {path, HasFlag(attribute, efi::FileAttribute::Directory)};
  }
  *opened = &open_.emplace_back(*this, key, mode);
  return Status::Success;
}

}  // namespace fake
