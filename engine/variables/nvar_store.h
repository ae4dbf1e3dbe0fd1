// A read-only view of an NVRAM image in the NVAR record format, in which the platform publishes
// its default values.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base.h"

namespace engine {

class NvarStore {
 public:
  // Indexes the usable records and passes over damaged ones. `image` must outlive the store.
  explicit NvarStore(Bytes image, size_t start_offset = 0);

  // The newest data of the variable.
  Result<Bytes> FindVariable(StringView name, const Guid& guid) const;

 private:
  struct Variable {
    String name;
    Guid guid;
    size_t offset;  // Of its first record.
  };

  Bytes image_;
  std::vector<Variable> variables_;
};

}  // namespace engine
