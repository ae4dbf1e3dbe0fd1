// Pool memory, for buffers that cross a protocol boundary and for sizes that come from outside:
// unlike the containers' allocations, these can fail.
#pragma once

#include <memory>

#include "platform/base.h"

// Boot-services data, or null.
void* AllocatePoolData(size_t size);
void* AllocateZeroPoolData(size_t size);

// Accepts null.
void FreePoolData(const void* buffer);

struct PoolDeleter {
  void operator()(const void* buffer) const { FreePoolData(buffer); }
};

template <class T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// Pool memory that knows its size.
class PoolBuffer {
 public:
  PoolBuffer() = default;
  PoolBuffer(void* adopted, size_t size) : data_(static_cast<uint8_t*>(adopted)), size_(size) {}

  // Zero-filled.
  static Result<PoolBuffer> Allocate(size_t size);

  uint8_t* data() const { return data_.get(); }
  size_t size() const { return data_ ? size_ : 0; }
  Bytes View() const { return {data(), size()}; }
  MutableBytes MutableView() { return {data(), size()}; }
  uint8_t* Release() { return data_.release(); }

 private:
  PoolPtr<uint8_t> data_;
  size_t size_ = 0;
};

// Copies for a caller that frees them; null when memory has run out.
PoolPtr<uint8_t> CopyToPool(Bytes bytes);
PoolPtr<char16_t> CopyToPool(StringView text);

// Takes over a terminated pool text that the firmware returned. Null gives an empty text.
String TakePoolString(char16_t* text);
