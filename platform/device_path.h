#pragma once

#include "platform/byte_reader.h"
#include "platform/efi/device_path.h"
#include "platform/efi/system.h"

// One node, pointing into the path that it came from.
struct DevicePathNode {
  efi::DevicePathKind kind;
  Bytes data;  // What follows the header.

  efi::DevicePathType Type() const { return efi::TypeOf(kind); }
  uint8_t Subtype() const { return efi::SubtypeOf(kind); }

  // The data, if the node is of that struct's kind and long enough for it.
  template <Plain Data>
  Result<Data> As() const {
    if (kind != Data::kKind) return Status::NotFound;
    return ReadAt<Data>(data);
  }
};

// An owned device path whose nodes are known to fit and to be closed by an end node.
class DevicePath {
 public:
  // The empty path: a lone end node.
  DevicePath();

  // The first path in the bytes, up to and with its end node.
  static Result<DevicePath> From(Bytes bytes);

  // A path that the firmware holds. Null is the empty path; a broken node ends it.
  static DevicePath FromRaw(const efi::DevicePathProtocol* path);
  static Result<DevicePath> OfHandle(efi::Handle handle);

  // All but the closing end node.
  std::vector<DevicePathNode> Nodes() const&;
  void Nodes() const&& = delete;

  bool Empty() const { return bytes_.size() == sizeof(efi::DevicePathProtocol); }
  bool StartsWith(const DevicePath& prefix) const;

  // With the end node.
  Bytes View() const { return bytes_; }
  const efi::DevicePathProtocol* Raw() const;

  DevicePath& Append(const DevicePathNode& node);
  DevicePath& Append(const DevicePath& tail);
  DevicePath& AppendFile(StringView file_path);

  template <Plain Data>
    requires requires { Data::kKind; }
  DevicePath& Append(const Data& data) {
    return Append(DevicePathNode{Data::kKind, AsBytes(data)});
  }

  bool operator==(const DevicePath&) const = default;

 private:
  Bytes WithoutEnd() const { return View().first(bytes_.size() - sizeof(efi::DevicePathProtocol)); }
  void InsertBeforeEnd(Bytes bytes);

  ByteVector bytes_;
};

struct LocatedDevice {
  efi::Handle handle;
  DevicePath remaining;
};

// The handle with the protocol whose path is the longest start of `path`.
Result<LocatedDevice> LocateDevicePath(const Guid& protocol, const DevicePath& path);
