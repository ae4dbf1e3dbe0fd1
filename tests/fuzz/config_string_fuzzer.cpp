// Configuration strings: the results that a form browser's caller hands back, and a driver's
// replies to the engine's requests.
#include "engine/variables/config_string.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr size_t kBlockLimit = 4096;

// Odd first byte: the rest are UCS-2 characters. Even: each byte is one character, which lets the
// fuzzer reach the keywords sooner.
String AsConfigText(Bytes input) {
  const bool wide = fuzz::TakeNumber<uint8_t>(input) & 1;
  String text;
  if (!wide) return String(input.begin(), input.end());
  for (size_t i = 0; i + 1 < input.size(); i += 2) text += char16_t(input[i] | input[i + 1] << 8);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes input = fuzz::AsInput(data, size);
  const auto offset = fuzz::TakeNumber<uint8_t>(input);
  const auto width = fuzz::TakeNumber<uint8_t>(input);
  const String text = AsConfigText(input);
  if (const auto blocks = engine::ParseConfigBlocks(text, kBlockLimit)) {
    for (const engine::ConfigBlock& block : *blocks)
      if (block.offset + block.value.size() > kBlockLimit) __builtin_trap();
  }
  if (const auto value = engine::ParseBufferReply(text, offset, width);
      value && value->size() != width)
    __builtin_trap();
  (void)engine::ParseNameValueReply(text, u"Name", width);
  engine::ParseConfigValue(text);
  return 0;
}
