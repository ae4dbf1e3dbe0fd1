#include "platform/pool.h"

#include <algorithm>

#include "platform/firmware.h"

void* AllocatePoolData(size_t size) {
  void* buffer = nullptr;
  const Status status =
      BootServices().AllocatePool(efi::MemoryType::BootServicesData, size, &buffer);
  return Failed(status) ? nullptr : buffer;
}

void* AllocateZeroPoolData(size_t size) {
  auto* buffer = static_cast<uint8_t*>(AllocatePoolData(size));
  if (buffer) std::fill_n(buffer, size, 0);
  return buffer;
}

void FreePoolData(const void* buffer) {
  // FreePool fails only for memory that is not from the pool.
  if (buffer) (void)BootServices().FreePool(const_cast<void*>(buffer));
}

Result<PoolBuffer> PoolBuffer::Allocate(size_t size) {
  void* buffer = AllocateZeroPoolData(size);
  if (!buffer) return Status::OutOfResources;
  return PoolBuffer{buffer, size};
}

PoolPtr<uint8_t> CopyToPool(Bytes bytes) {
  PoolPtr<uint8_t> copy{static_cast<uint8_t*>(AllocatePoolData(bytes.size()))};
  if (copy) std::ranges::copy(bytes, copy.get());
  return copy;
}

PoolPtr<char16_t> CopyToPool(StringView text) {
  PoolPtr<char16_t> copy{
      static_cast<char16_t*>(AllocateZeroPoolData((text.size() + 1) * sizeof(char16_t)))};
  if (copy) std::ranges::copy(text, copy.get());
  return copy;
}

String TakePoolString(char16_t* text) {
  const PoolPtr<char16_t> owner{text};
  return text ? text : u"";
}
