#include "engine/variables/nvar_store.h"

#include <numeric>

#include "tests/support/gtest.h"
#include "tests/support/nvar_builder.h"

namespace engine {
namespace {

using namespace test::nvar;

constexpr Guid kGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};
constexpr Guid kOtherGuid{"11111111-2222-3333-4444-555555555555"};
constexpr uint8_t kNamed = kValid | kAsciiName | kGuidInRecord;
// Of a Variable("A", ...) and of a data-only record, each with one byte of data.
constexpr uint32_t kFirstSize = 29;
constexpr uint32_t kUpdateSize = 11;

ByteVector Find(const ByteVector& image) {
  return ToVector(NvarStore{image}.FindVariable(u"A", kGuid).value_or({}));
}

ByteVector GuidBytes(const Guid& guid) { return ToVector(AsBytes(guid)); }

// The value 7, then an extension of flags, checksum and size.
ByteVector Extended(uint8_t checksum_error, uint8_t extension_size = 4) {
  ByteVector record =
      Record(kNamed | kExtended, Join({GuidBytes(kGuid), {'A', 0, 7, 1, 0, extension_size, 0}}));
  const int sum = std::accumulate(record.begin() + kHeadSize - 1, record.end(), record[4]);
  record[record.size() - 3] = checksum_error - sum;
  return record;
}

TEST(NvarStore, FindsTheNewestSoundValue) {
  const ByteVector good = Variable("A", kGuid, {9});
  const struct {
    const char* name;
    ByteVector image;
    ByteVector value;
  } cases[] = {
      {"other names and vendors first",
       Join({Variable("AB", kGuid, {1}), Variable("A", kOtherGuid, {2}), good}),
       {9}},
      {"wide name, GUID from the table",
       Join({Record(kValid, ByteVector{1, 'A', 0, 0, 0, 5, 6}), ByteVector(9, 0xFF),
             GuidBytes(kGuid), GuidBytes(kOtherGuid)}),
       {5, 6}},
      {"updated twice, once without the valid bit",
       Join({Variable("A", kGuid, {1}, kFirstSize), Record(kDataOnly, ByteVector{2}, kUpdateSize),
             Record(kValid | kDataOnly, ByteVector{3, 4})}),
       {3, 4}},
      {"update that points into itself",
       Join({Variable("A", kGuid, {1}, kFirstSize), Record(kValid | kDataOnly, ByteVector{2}, 0)}),
       {1}},
      {"checksum holds", Extended(0), {7}},
      {"checksum fails", Join({Extended(1), good}), {9}},
      {"extension larger than the record", Join({Extended(0, 200), good}), {9}},
      {"next beyond the store", Join({Variable("A", kGuid, {1}, 5000), good}), {9}},
      {"GUID index beyond the store",
       Join({Record(kValid | kAsciiName, ByteVector{200, 'A', 0, 1}), good}),
       {9}},
      {"name without an end", Join({Record(kNamed, Join({GuidBytes(kGuid), {'A'}})), good}), {9}},
      {"not valid", Record(kNamed & ~kValid, Join({GuidBytes(kGuid), {'A', 0, 1}})), {}},
      {"behind erased flash", Join({ByteVector(16, 0xFF), good}), {}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.image), c.value) << c.name;
}

TEST(NvarStore, DamageNeverLeadsOutsideTheImage) {
  const ByteVector image = Join({Variable("A", kGuid, {1}, kFirstSize), Extended(0)});
  for (size_t length = 0; length < image.size(); ++length) {
    const ByteVector cut(image.begin(), image.begin() + length);
    EXPECT_EQ(Find(cut), length < kFirstSize ? ByteVector{} : ByteVector{1}) << length;
  }
  for (size_t i = 0; i < image.size(); ++i) {
    for (int byte = 0; byte <= UINT8_MAX; ++byte) {
      ByteVector damaged = image;
      damaged[i] = byte;
      ASSERT_LT(Find(damaged).size(), image.size()) << i << " = " << byte;
    }
  }
}

}  // namespace
}  // namespace engine
