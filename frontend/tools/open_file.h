// An open file of a Simple File System volume, closed when the owner goes.
#pragma once

#include <utility>

#include "platform/efi/storage.h"

namespace frontend {

class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(efi::FileProtocol* file) : file_(file) {}
  OpenFile(OpenFile&& other) : file_(std::exchange(other.file_, nullptr)) {}
  OpenFile& operator=(OpenFile&& other) {
    if (this != &other) {
      Close();
      file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
  }
  ~OpenFile() { Close(); }

  explicit operator bool() const { return file_ != nullptr; }
  efi::FileProtocol* operator->() const { return file_; }
  efi::FileProtocol* get() const { return file_; }

  void Close() {
    efi::FileProtocol* file = std::exchange(file_, nullptr);
    if (file) file->Close(file);
  }

 private:
  efi::FileProtocol* file_ = nullptr;
};

}  // namespace frontend
