#pragma once

#include <map>

#include "platform/efi/system.h"

namespace fake {

// Pool and page memory. A block that nothing points to at exit fails the test as a leak, and so
// does freeing what did not come from here.
class Pool {
 public:
  void Install(efi::BootServices& services);

  size_t Blocks() const { return sizes_.size(); }
  size_t BytesInUse() const { return bytes_; }

 private:
  Status Allocate(size_t size, size_t alignment, void** buffer);
  Status Free(void* buffer);

  // By inverted address, which the leak checker does not take for a reference.
  std::map<uintptr_t, size_t> sizes_;
  size_t bytes_ = 0;
};

}  // namespace fake
