#include "tests/netupdate/message_builders.h"

#include <zlib.h>

namespace test_net {

uint32_t Crc32(Bytes data) {
  return static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

}  // namespace test_net
