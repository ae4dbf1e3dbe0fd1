// The MD5 digest (RFC 1321), which CHAP answers its challenges with.
#pragma once

#include <array>

#include "platform/base.h"

using Md5Digest = std::array<uint8_t, 16>;

void MD5_Calc(Bytes input, Md5Digest& output);

inline Md5Digest Md5(Bytes input) {
  Md5Digest digest;
  MD5_Calc(input, digest);
  return digest;
}
