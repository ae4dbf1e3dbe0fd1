#pragma once

#include <list>
#include <map>

#include "platform/device_path.h"
#include "platform/efi/storage.h"

namespace fake {

// A drive with one FAT-like volume: Block I/O, Disk I/O and Simple File System on one handle,
// plugged in while the object lives. Names are matched without regard to case.
class Drive {
 public:
  static DevicePath UsbPath(uint8_t port = 1);
  static DevicePath SataPath(uint16_t port = 0);

  explicit Drive(const DevicePath& path, String label = u"STICK");
  Drive(const Drive&) = delete;
  ~Drive();

  efi::Handle Handle() const { return handle_; }
  const DevicePath& Path() const { return path_; }

  // Paths are from the root, with backslashes. Missing folders are made.
  void AddFile(StringView path, Bytes contents);
  const ByteVector* FindFile(StringView path) const;
  std::vector<String> FileNames() const;
  size_t OpenFiles() const { return open_.size(); }

  // A write beyond the capacity stores what fits and fails with Status::VolumeFull.
  uint64_t capacity = uint64_t{64} << 20;
  efi::BlockIoMedia media{};

 private:
  struct Node {
    String path;
    bool directory = false;
    ByteVector data;
  };

  struct File;

  struct FileSystem : efi::SimpleFileSystemProtocol {
    Drive* drive;
  };

  Status Open(const String& path, efi::FileMode mode, efi::FileAttribute attribute,
              efi::FileProtocol** opened);
  uint64_t FreeSpace() const;

  DevicePath path_;
  String label_;
  std::map<String, Node> nodes_;  // By upper-cased path; the root's is empty.
  std::list<File> open_;
  efi::Handle handle_ = nullptr;
  FileSystem file_system_{};
  efi::BlockIoProtocol block_io_{};
  efi::DiskIoProtocol disk_io_{};
};

}  // namespace fake
