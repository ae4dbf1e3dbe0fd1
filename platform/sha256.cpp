#include "platform/sha256.h"

#include <algorithm>
#include <bit>

#include "platform/byte_reader.h"
#include "platform/secret.h"

namespace {

constexpr std::array<uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Keeps the two keyed states, so that each message costs two blocks.
class Hmac {
 public:
  explicit Hmac(Bytes key) {
    constexpr uint8_t kInnerPad = 0x36;
    constexpr uint8_t kOuterPad = 0x5C;
    std::array<uint8_t, Sha256::kBlockSize> block{};
    if (key.size() > block.size())
      std::ranges::copy(Sha256::Of(key), block.begin());
    else
      std::ranges::copy(key, block.begin());
    for (uint8_t& byte : block) byte ^= kInnerPad;
    inner_.Update(block);
    for (uint8_t& byte : block) byte ^= kInnerPad ^ kOuterPad;
    outer_.Update(block);
    Wipe(block);
  }

  Sha256::Digest Of(Bytes message, Bytes suffix = {}) const {
    return Sha256{outer_}.Update(Sha256{inner_}.Update(message).Update(suffix).Finish()).Finish();
  }

 private:
  Sha256 inner_;
  Sha256 outer_;
};

}  // namespace

Sha256::Sha256() : state_(kInitialState) {}

Sha256::~Sha256() { Wipe(block_); }

Sha256& Sha256::Update(Bytes data) {
  for (const uint8_t byte : data) {
    block_[length_++ % kBlockSize] = byte;
    if (length_ % kBlockSize == 0) Compress();
  }
  return *this;
}

Sha256::Digest Sha256::Finish() {
  static constexpr uint8_t kPadding[kBlockSize] = {0x80};
  const uint64_t bits = std::byteswap(length_ * 8);
  Update({kPadding, kBlockSize - (length_ + sizeof(bits)) % kBlockSize}).Update(AsBytes(bits));
  for (uint32_t& word : state_) word = std::byteswap(word);
  return std::bit_cast<Digest>(state_);
}

void Sha256::Compress() {
  using std::rotr;
  uint32_t w[64];
  ByteReader in{block_};
  for (int i = 0; i < 16; ++i) w[i] = *in.ReadBigEndian<uint32_t>();
  for (int i = 16; i < 64; ++i) {
    w[i] = w[i - 16] + (rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3)) + w[i - 7] +
           (rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10));
  }

  auto v = state_;
  for (int i = 0; i < 64; ++i) {
    const auto [a, b, c, d, e, f, g, h] = v;
    const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                        kRoundConstants[i] + w[i];
    const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    v = {t1 + t2, a, b, c, d + t1, e, f, g};
  }
  for (size_t i = 0; i < v.size(); ++i) state_[i] += v[i];
}

void Pbkdf2Sha256(Bytes password, Bytes salt, uint32_t rounds, MutableBytes key) {
  const Hmac hmac{password};
  for (uint32_t index = 1; !key.empty(); ++index) {
    Sha256::Digest link = hmac.Of(salt, AsBytes(std::byteswap(index)));
    Sha256::Digest sum = link;
    for (uint32_t round = 1; round < rounds; ++round) {
      link = hmac.Of(link);
      for (size_t i = 0; i < sum.size(); ++i) sum[i] ^= link[i];
    }
    const size_t count = std::min(key.size(), sum.size());
    std::copy_n(sum.begin(), count, key.begin());
    key = key.subspan(count);
  }
}
