// The file-system volumes under the names "fs0:\", "fs1:\" and so on, and files opened by such a
// name and a path.
//
// A name stands for a volume only in the list that it was made from: a tool keeps the list that it
// showed the user, and resolves the names in it, so that a drive pulled or plugged in meanwhile
// changes no name. A volume that is gone is not found.
#pragma once

#include <optional>
#include <vector>

#include "platform/base.h"
#include "platform/device_path.h"
#include "platform/efi/storage.h"
#include "platform/pool.h"

namespace frontend {

struct Volume {
  size_t number = 0;  // Its place among the handles of the file-system protocol.
  efi::Handle handle = nullptr;
  bool on_usb = false;
  std::optional<uint64_t> megabytes;  // None when the volume does not tell.

  String Name() const;
};

// Numbered in the firmware's order of the handles.
std::vector<Volume> ListVolumes();

// Whether the path leads to the volume over USB, and not to a CD in a USB drive.
bool IsUsbPath(const DevicePath& path);

// Closes the file when it goes.
class OpenedFile {
 public:
  explicit OpenedFile(efi::FileProtocol* file) : file_(file) {}
  OpenedFile(OpenedFile&& other) : file_(std::exchange(other.file_, nullptr)) {}
  OpenedFile(const OpenedFile&) = delete;
  ~OpenedFile();

  efi::FileProtocol& operator*() const { return *file_; }
  // Deletes the file, which closes it. A warning when the volume kept it.
  Status Delete();
  // Has the volume hold all that was written so far.
  Status Flush();
  // Writes out what the volume still holds of the file, and closes it. Until then a removed drive
  // may have none of what was written.
  Status Close();

 private:
  efi::FileProtocol* file_;
};

// `path` starts with the name of one of the volumes, as in "fs2:\dir\file".
Result<OpenedFile> OpenFileByPath(std::span<const Volume> volumes, StringView path,
                                  efi::FileMode mode);
// `path` is in the volume, from its root.
Result<OpenedFile> OpenFileOnVolume(efi::Handle volume, StringView path, efi::FileMode mode);

enum class FileWrite : uint8_t {
  Written,
  NotCreated,  // The volume takes no file of that name: it is read-only, or not of our kind.
  Incomplete,  // It took only part of it, and keeps none.
};

// Writes `data` as the whole of the file, in place of any of that name.
FileWrite ReplaceFile(std::span<const Volume> volumes, StringView path, Bytes data);
FileWrite ReplaceFileOnVolume(efi::Handle volume, StringView path, Bytes data);

// The folder that holds the one of `path`, as in "fs2:\dir\" for "fs2:\dir\inner\". A volume's
// root stays as it is.
String ParentFolder(StringView path);

// Writes the whole of `data` from the start of the file; anything less is a failure.
Status WriteFileBuffer(efi::FileProtocol& file, Bytes data);

// The whole file, in pool memory since its size comes from the drive; an empty buffer when it
// cannot be read.
PoolBuffer ReadWholeFile(efi::FileProtocol& file);

struct DirectoryEntry {
  String name;
  bool directory = false;
  uint64_t size = 0;  // 0 for a folder.
  efi::Time modification_time{};
};

// The entries but ".", in the firmware's order: folders, and files whose name holds either pattern
// (an empty pattern holds for every name). Status::NotFound when the folder cannot be read.
Result<std::vector<DirectoryEntry>> ListDirectory(std::span<const Volume> volumes, StringView path,
                                                  StringView pattern, StringView other_pattern);

}  // namespace frontend
