// IFR bytes with shared ownership.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/base.h"

namespace engine {

// Every control keeps the bytes that its opcodes point into alive through one of these, so a
// driver that withdraws its forms cannot pull them from under a record that is still in use.
class IfrBuffer {
 public:
  IfrBuffer() = default;
  explicit IfrBuffer(ByteVector bytes) : shared_(new Shared{std::move(bytes)}) {}
  IfrBuffer(const IfrBuffer& other) : shared_(other.shared_) {
    if (shared_) ++shared_->owners;
  }
  IfrBuffer(IfrBuffer&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
  IfrBuffer& operator=(IfrBuffer other) noexcept {
    std::swap(shared_, other.shared_);
    return *this;
  }
  ~IfrBuffer() {
    if (shared_ && --shared_->owners == 0) delete shared_;
  }

  explicit operator bool() const { return shared_ != nullptr; }
  MutableBytes bytes() const { return shared_ ? MutableBytes{shared_->bytes} : MutableBytes{}; }

 private:
  struct Shared {
    ByteVector bytes;
    size_t owners = 1;
  };

  Shared* shared_ = nullptr;
};

}  // namespace engine
