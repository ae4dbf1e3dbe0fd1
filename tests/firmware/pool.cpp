#include <cstdlib>
#include <cstring>

#include "platform/debug.h"
#include "tests/firmware/service.h"

namespace fake {

constexpr size_t kMemorySize = size_t{512} << 20;
constexpr int kGarbage = 0xAF;

void Pool::Install(efi::BootServices& services) {
  services.AllocatePool = [](efi::MemoryType, size_t size, void** buffer) {
    TRY(Called("AllocatePool"));
    return The().pool.Allocate(size, sizeof(uint64_t), buffer);
  };
  services.FreePool = [](void* buffer) { return The().pool.Free(buffer); };
  services.AllocatePages = [](efi::AllocateType, efi::MemoryType, size_t pages, uint64_t* address) {
    TRY(Called("AllocatePages"));
    void* buffer = nullptr;
    TRY(The().pool.Allocate(pages * efi::kPageSize, efi::kPageSize, &buffer));
    *address = reinterpret_cast<uintptr_t>(buffer);
    return Status::Success;
  };
  services.FreePages = [](uint64_t address, size_t) {
    return The().pool.Free(reinterpret_cast<void*>(address));
  };
}

Status Pool::Allocate(size_t size, size_t alignment, void** buffer) {
  if (size > kMemorySize - bytes_ || posix_memalign(buffer, alignment, size) != 0)
    return Status::OutOfResources;
  std::memset(*buffer, kGarbage, size);
  sizes_[~reinterpret_cast<uintptr_t>(*buffer)] = size;
  bytes_ += size;
  return Status::Success;
}

Status Pool::Free(void* buffer) {
  const auto block = sizes_.extract(~reinterpret_cast<uintptr_t>(buffer));
  if (!block) Panic("FreePool of memory that is not from the pool");
  bytes_ -= block.mapped();
  std::free(buffer);
  return Status::Success;
}

}  // namespace fake
