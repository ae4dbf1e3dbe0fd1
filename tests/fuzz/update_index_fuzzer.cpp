// The update index that the server offers.
#include "netupdate/client/update_index.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(fuzz::AsInput(data, size));
  const UpdateIndex index = AnalyzeIdx(text);
  (void)NewestEntry(index);
  (void)GetPath(text, IndexEntry{});
  return 0;
}
