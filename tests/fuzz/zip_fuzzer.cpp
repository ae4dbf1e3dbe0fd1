// A downloaded ZIP file: the first member's local header, then its data inflated.
#include "netupdate/client/zip_member.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// A member may claim any size; the fuzzer's memory is not the parser's concern.
constexpr uint32_t kInflateLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto member = ParseZipLocalHeader(fuzz::AsInput(data, size));
  if (!member) return 0;
  DownloadFileName(member->name);
  if (member->uncompressed_size > kInflateLimit) return 0;
  ByteVector output(member->uncompressed_size);
  (void)InflateZipMember(*member, output);
  return 0;
}
