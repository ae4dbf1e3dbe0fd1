// SHA-256 (FIPS 180-4) and the password hash built on it (PBKDF2, RFC 8018).
#pragma once

#include <array>

#include "platform/base.h"

class Sha256 {
 public:
  static constexpr size_t kBlockSize = 64;
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  Sha256(const Sha256&) = default;
  ~Sha256();

  static Digest Of(Bytes data) { return Sha256{}.Update(data).Finish(); }

  Sha256& Update(Bytes data);
  Digest Finish();

 private:
  void Compress();

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, kBlockSize> block_{};
  uint64_t length_ = 0;
};

// PBKDF2-HMAC-SHA-256; fills all of `key`.
void Pbkdf2Sha256(Bytes password, Bytes salt, uint32_t rounds, MutableBytes key);
