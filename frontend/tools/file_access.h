// The file-system volumes under shell-style names ("fs2:\"), and files on them by such names.
// A volume's number is its place in the firmware's list of Simple File System handles.
#pragma once

#include <optional>

#include "frontend/tools/open_file.h"
#include "platform/device_path.h"
#include "platform/pool.h"

namespace frontend {

struct Volume {
  efi::Handle handle = nullptr;
  bool on_usb = false;
  String name;   // "fs2:\"
  String label;  // "fs2:\ [1024 MB]", or the bare name when the size is unknown.
};

struct VolumeList {
  std::vector<Volume> volumes;
  // For the n-th USB volume: its volume number, and "fs<n>:\ [USB 1024 MB]".
  std::vector<size_t> usb_volumes;
  std::vector<String> usb_labels;

  bool Empty() const { return volumes.empty(); }
  const String& UsbName(size_t usb_index) const { return volumes[usb_volumes[usb_index]].name; }
};

// The process-wide list that the tools share.
VolumeList& Volumes();

// Builds the shared list anew: Status::Unsupported when there is no volume at all.
Status GetVolumeList();
void FreeVolumeList();

// True when volumes were found.
bool BuildVolumeList(VolumeList& list);

// Whether a device path leads through USB, and not to a CD in a USB drive.
bool IsUsbDevicePath(const DevicePath& path);

// "fs12:\dir\file": the number before the colon, after any 'f's and 's'. All ones on overflow.
uint64_t ParseVolumeNumber(StringView path);

// The path from its first backslash on, opened on its volume; a path that ends at the colon opens
// the root. A read-only file starts at its beginning.
OpenFile OpenFileByPath(const VolumeList& list, StringView path, efi::FileMode mode);

inline constexpr efi::FileMode kCreateReadWrite =
    efi::FileMode::Create | efi::FileMode::Read | efi::FileMode::Write;

// The whole file, or an empty buffer when it cannot be read.
PoolBuffer ReadWholeFile(efi::FileProtocol& file);

// From the start of the file: the number of bytes written, 0 on failure.
size_t WriteFileBuffer(efi::FileProtocol& file, Bytes data);

struct DirectoryEntry {
  String name;
  bool directory = false;
  uint64_t size = 0;  // 0 for a folder.
  efi::Time modification_time{};
};

// The entries but ".", in the firmware's order: folders, and files whose name holds either pattern
// (an empty pattern holds for every name). None when the folder cannot be read.
std::optional<std::vector<DirectoryEntry>> ListDirectory(const VolumeList& list, StringView path,
                                                         StringView pattern,
                                                         StringView other_pattern);

}  // namespace frontend
