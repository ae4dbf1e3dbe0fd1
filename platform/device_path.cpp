/*
 * Keeps a device path as one buffer that is closed by an end node, and reads, extends and compares
 * it. Sized input goes through `ReadNode`, which checks each length against the bytes left;
 * `FromRaw` has only a pointer and must follow the lengths in the nodes. Additions go in front of
 * the end node, so the path is complete after each step.
 */
#include "platform/device_path.h"

#include <algorithm>

#include "platform/byte_writer.h"
#include "platform/protocol.h"

namespace {

using Header = efi::DevicePathProtocol;

constexpr Header kEndNode{efi::DevicePathKind::End, sizeof(Header)};

Result<DevicePathNode> ReadNode(ByteReader& in) {
  const auto header = TRY(in.Read<Header>());
  // A shorter length would make the subtraction below wrap around to a huge count.
  if (header.length < sizeof(Header)) return Status::InvalidParameter;
  return DevicePathNode{header.kind, TRY(in.Take(header.length - sizeof(Header)))};
}

}  // namespace

DevicePath::DevicePath() : bytes_(ToVector(AsBytes(kEndNode))) {}

Result<DevicePath> DevicePath::From(Bytes bytes) {
  DevicePath path;
  for (ByteReader in{bytes};;) {
    const DevicePathNode node = TRY(ReadNode(in));
    // The only successful way out: bytes that run out before an end node make `ReadNode` fail.
    if (node.kind == efi::DevicePathKind::End) return path;
    path.Append(node);
  }
}

DevicePath DevicePath::FromRaw(const Header* node) {
  DevicePath path;
  while (node && node->kind != efi::DevicePathKind::End &&
         efi::TypeOf(node->kind) != efi::DevicePathType::None && node->length >= sizeof(Header)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(node);
    path.InsertBeforeEnd({bytes, node->length});
    node = reinterpret_cast<const Header*>(bytes + node->length);
  }
  return path;
}

Result<DevicePath> DevicePath::OfHandle(efi::Handle handle) {
  const auto* path = HandleProtocol<efi::DevicePathProtocol>(handle);
  if (!path) return Status::Unsupported;
  return FromRaw(path);
}

std::vector<DevicePathNode> DevicePath::Nodes() const& {
  std::vector<DevicePathNode> nodes;
  // Without the end node, the loop stops when the bytes run out.
  ByteReader in{WithoutEnd()};
  while (const auto node = ReadNode(in)) nodes.push_back(*node);
  return nodes;
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
  const Bytes start = prefix.WithoutEnd();
  // The sizes are compared first, so `std::equal` cannot run past this path.
  return start.size() <= WithoutEnd().size() &&
         std::equal(start.begin(), start.end(), bytes_.begin());
}

const Header* DevicePath::Raw() const { return reinterpret_cast<const Header*>(bytes_.data()); }

DevicePath& DevicePath::Append(const DevicePathNode& node) {
  // The length includes the header: four data bytes give 8.
  const Header header{node.kind, static_cast<uint16_t>(sizeof(Header) + node.data.size())};
  InsertBeforeEnd(ByteWriter{}.Write(header).WriteBytes(node.data).View());
  return *this;
}

DevicePath& DevicePath::Append(const DevicePath& tail) {
  // Copied first, since `tail` may be this very path, and a vector cannot insert a range of
  // itself.
  InsertBeforeEnd(ToVector(tail.WithoutEnd()));
  return *this;
}

DevicePath& DevicePath::AppendFile(StringView file_path) {
  return Append({efi::DevicePathKind::FilePath, ByteWriter{}.WriteUcs2String(file_path).View()});
}

void DevicePath::InsertBeforeEnd(Bytes bytes) {
  bytes_.insert(bytes_.end() - sizeof(Header), bytes.begin(), bytes.end());
}

Result<LocatedDevice> LocateDevicePath(const Guid& protocol, const DevicePath& path) {
  const Header* remaining = path.Raw();
  efi::Handle handle = nullptr;
  // Moves `remaining` past the matched nodes, still inside `path`; `FromRaw` then copies the rest.
  TRY(BootServices().LocateDevicePath(&protocol, &remaining, &handle));
  return LocatedDevice{handle, DevicePath::FromRaw(remaining)};
}
