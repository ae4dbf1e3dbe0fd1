// The file-system volumes under the names "fs0:\", "fs1:\" and so on, and files opened by such a
// name and a path.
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
  // Deletes the file, which closes it.
  void Delete();
  // Writes out what the volume still holds of the file, and closes it. Until then a removed drive
  // may have none of what was written.
  Status Close();

 private:
  efi::FileProtocol* file_;
};

// `path` starts with the volume's name, as in "fs2:\dir\file".
Result<OpenedFile> OpenFileByPath(std::span<const Volume> volumes, StringView path,
                                  efi::FileMode mode);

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
