// A default store in the NVAR record format, as the platform publishes it.
#include "engine/variables/nvar_store.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// The names and vendor of the seeds.
constexpr Guid kGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};
constexpr Guid kOtherGuid{"11111111-2222-3333-4444-555555555555"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes image = fuzz::AsInput(data, size);
  const engine::NvarStore store{image};
  for (const auto& [name, guid] :
       {std::pair{u"A", kGuid}, {u"Setup", kGuid}, {u"AB", kOtherGuid}}) {
    const auto found = store.FindVariable(name, guid);
    if (found && !found->empty() &&
        (found->data() < image.data() ||
         found->data() + found->size() > image.data() + image.size()))
      __builtin_trap();
  }
  return 0;
}
