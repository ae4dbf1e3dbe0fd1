// The head of an HTTP response, as the client gathers it from the stream.
#include "netupdate/client/http_message.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(fuzz::AsInput(data, size));
  GetResponseCode(text);
  const std::optional<size_t> length = ResponseHeadLength(text);
  if (!length) return 0;
  if (*length > text.size()) __builtin_trap();
  const auto head = ParseResponseHead(text.substr(0, *length));
  if (head && head->length > *length) __builtin_trap();
  return 0;
}
