// Finding the BIOS image among the capsules that the platform delivered.

#include "frontend/screens/update_capsule.h"

#include "platform/byte_writer.h"
#include "tests/support/gtest.h"

namespace {

using frontend::FindCapsuleImage;
using frontend::kDefaultUpdateCapsuleGuid;

// Builds images and capsules in memory and checks which of them FindCapsuleImage picks and where
// the returned bytes begin and end. Image and Capsule make the inputs, and a table of cases lists
// views of them in the order they are offered. The views point into the local vectors, which must
// therefore outlive the loop over the cases.
constexpr Guid kImage{"6A1D3C5E-2B47-4F80-9E13-C7D25A8B0F64"};
constexpr Guid kOther{"0F2E4D6C-8B1A-4937-A5C3-E1D7F9B20846"};

// An image of `size` bytes that says it is `claimed` long.
ByteVector Image(const Guid& guid, uint32_t size, uint32_t claimed) {
  // The claimed length sits at bytes 24 to 27, so an input cut to 20 bytes loses it.
  ByteWriter out;
  out.Write(guid).Write(uint64_t{0}).Write(claimed);
  ByteVector bytes = ToVector(out.View());
  bytes.resize(size);
  return bytes;
}

ByteVector Capsule(uint32_t header_size, Bytes image) {
  ByteWriter out;
  out.Write(kDefaultUpdateCapsuleGuid).Write(header_size);
  ByteVector bytes = ToVector(out.View());
  // Zeros pad the header, so the image starts exactly at header_size.
  bytes.resize(header_size);
  bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

TEST(UpdateCapsule, TheFirstWholeImageIsTakenWithoutItsCapsuleHeader) {
  const ByteVector image = Image(kImage, 64, 64);
  const ByteVector wrapped = Capsule(32, image);
  // Longer than it claims, 48 against 40, yet expected back with its full 48 bytes.
  const ByteVector bare = Image(kImage, 48, 40);
  const ByteVector foreign = Image(kOther, 64, 64);
  const ByteVector short_image = Image(kImage, 40, 64);

  struct Case {
    const char* name;
    std::vector<Bytes> capsules;
    std::optional<size_t> found;  // its index
    size_t header = 0;            // what is left out of it
  };
  const ByteVector overlong = [&] {
    ByteVector bytes = Capsule(32, image);
    // Claims a 4096-byte header in a capsule of 96 bytes.
    WriteBytesAt(bytes, 16, AsBytes(uint32_t{4096}));
    return bytes;
  }();
  const Case cases[] = {
      {"in a capsule", {wrapped}, 0, 32},
      {"bare", {bare}, 0},
      {"the first that fits", {foreign, short_image, wrapped, bare}, 2, 32},
      {"a header longer than its capsule", {overlong}, std::nullopt},
      {"too short to say its size", {Bytes{image}.first(20)}, std::nullopt},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Bytes> found =
        FindCapsuleImage(c.capsules, kDefaultUpdateCapsuleGuid, kImage);
    ASSERT_EQ(found.has_value(), c.found.has_value()) << c.name;
    if (!found) continue;
    const Bytes capsule = c.capsules[*c.found];
    // Comparing addresses shows that the result is a view, not a copy.
    EXPECT_EQ(found->data(), capsule.data() + c.header) << c.name;
    EXPECT_EQ(found->size(), capsule.size() - c.header) << c.name;
  }
}

}  // namespace
