// Files on USB drives, named by paths that begin with a drive's name: "USB1:\folder\file".
#pragma once

#include <memory>
#include <vector>

#include "platform/base.h"
#include "platform/efi/storage.h"

namespace frontend {

// The drives that have a file system, in the order of the handle database, each named by its
// place in that order.
struct UsbVolume {
  String name;  // "USB1:"
  efi::SimpleFileSystemProtocol* file_system = nullptr;
};
std::vector<UsbVolume> ListUsbVolumes();

// An open file, closed by its owner.
class UsbFile {
 public:
  explicit UsbFile(efi::FileProtocol* file) : file_(file) {}
  UsbFile(UsbFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
  UsbFile& operator=(UsbFile&&) = delete;
  ~UsbFile();

  Result<ByteVector> ReadAll();
  // Of a folder: the next entry, or a size of 0 at the end.
  Status ReadEntry(void* buffer, size_t* size) { return file_->Read(file_, size, buffer); }
  // Fails unless every byte was written.
  Status WriteAll(Bytes data);
  // Removes the file, which closes it.
  Status Delete();

 private:
  efi::FileProtocol* file_;
};

enum class OpenFor { Reading, Writing };
Result<UsbFile> OpenFileByPath(StringView path, OpenFor purpose);

struct FolderEntry {
  String name;
  bool folder = false;
  uint64_t size = 0;
  efi::Time modified{};
};
// The folders, and the files whose names contain one of the patterns.
Result<std::vector<FolderEntry>> ListFolder(StringView path, std::span<const StringView> patterns);

// The path of the folder that holds this one; a drive's root stays as it is.
String ParentFolder(StringView path);

}  // namespace frontend
