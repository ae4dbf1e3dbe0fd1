#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "platform/sha256.h"
#include "post/hooks/secure_boot_state.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

constexpr Guid kSha256Type{"C1C41626-504C-4092-ACA9-41F936934328"};
constexpr Guid kX509Type{"A5C059A1-94E4-4AA7-87B5-AB155C2BF072"};
constexpr Guid kOwner{"77FA9ABD-0359-4D32-BD60-28F4E78F784B"};
constexpr Guid kImageSecurityDatabaseGuid{"D719B2CB-3D3A-4596-A3BC-DAD00E67656F"};
constexpr size_t kListHead = 28;
constexpr size_t kSha256Size = sizeof(Guid) + 32;

struct ListShape {
  Guid type = kSha256Type;
  std::optional<uint32_t> list_size;  // None: what the signatures take.
  uint32_t header_size = 0;
  uint32_t signature_size = kSha256Size;
};

// A signature list whose signatures are `data`, each led by the owner's GUID.
ByteVector SignatureList(const std::vector<ByteVector>& data, ListShape shape = {}) {
  ByteWriter signatures;
  for (const ByteVector& one : data) signatures.Write(kOwner).WriteBytes(one);
  const auto size = static_cast<uint32_t>(kListHead + signatures.View().size());
  return ByteWriter{}
      .Write(shape.type)
      .Write(shape.list_size.value_or(size))
      .Write(shape.header_size)
      .Write(shape.signature_size)
      .WriteBytes(signatures.View())
      .Take();
}

ByteVector Hash(uint8_t fill) { return ByteVector(32, fill); }

ByteVector Join(std::initializer_list<ByteVector> parts) {
  ByteVector value;
  for (const ByteVector& part : parts) value.insert(value.end(), part.begin(), part.end());
  return value;
}

// Below the smallest list that can hold a signature.
ByteVector KeyOfFortyBytes() {
  return Join({SignatureList({}, {.list_size = 40, .signature_size = 12}), ByteVector(12)});
}

class SecureBootTest : public test::PostTest {
 protected:
  static void StoreKey(StringView name, Bytes value) {
    const bool database = name.starts_with(u"db");
    ASSERT_EQ(SetVariable(name, database ? kImageSecurityDatabaseGuid : efi::kGlobalVariableGuid,
                          kVariableStored, value),
              Status::Success);
  }
  static void StoreDefault(StringView name, Bytes value) {
    ASSERT_EQ(
        SetVariable(String{name} + u"Default", efi::kGlobalVariableGuid, kVariableVolatile, value),
        Status::Success);
  }
  static Result<ByteVector> Published() {
    return GetVariable(u"SecureVarPresent", kLinkedFormSetGuid);
  }

  static inline DigitalSignatureProtocol hasher{
      [](DigitalSignatureProtocol*, const uint8_t* data, size_t size, uint8_t* digest) {
        const Sha256::Digest result = Sha256::Of({data, size});
        std::copy(result.begin(), result.end(), digest);
        return Status::Success;
      }};
};

TEST_F(SecureBootTest, CountSignaturesRefusesListsThatDoNotHoldTogether) {
  const ByteVector two = SignatureList({Hash(1), Hash(2)});
  ByteVector cut = two;
  cut.pop_back();
  const struct {
    const char* name;
    ByteVector data;
    Status status;
    size_t count = 0;
  } cases[] = {
      {"one list", two, Status::Success, 2},
      {"two lists", Join({two, SignatureList({Hash(3)})}), Status::Success, 3},
      {"empty", {}, Status::SecurityViolation},
      {"cut off", cut, Status::SecurityViolation},
      {"list past the buffer", SignatureList({Hash(1)}, {.list_size = 200}),
       Status::SecurityViolation},
      {"signature size 0", SignatureList({Hash(1)}, {.signature_size = 0}),
       Status::SecurityViolation},
      {"signature size below its owner", SignatureList({Hash(1)}, {.signature_size = 15}),
       Status::SecurityViolation},
      {"signature past its list", SignatureList({Hash(1)}, {.signature_size = kSha256Size + 1}),
       Status::SecurityViolation},
      {"list size 40", KeyOfFortyBytes(), Status::SecurityViolation},
      {"header size", SignatureList({Hash(1)}, {.header_size = 4}), Status::SecurityViolation},
      {"unknown type", SignatureList({Hash(1)}, {.type = kOwner}), Status::SecurityViolation},
      {"too large", SignatureList(std::vector<ByteVector>(0x20000 / kSha256Size + 1, Hash(1))),
       Status::SecurityViolation},
  };
  for (const auto& c : cases) {
    const Result<size_t> count = CountSignatures(c.data);
    EXPECT_EQ(count ? Status::Success : count.error(), c.status) << c.name;
    EXPECT_EQ(count.value_or(0), c.count) << c.name;
  }
}

TEST_F(SecureBootTest, KeyStatesComparedWithTheDefaults) {
  EXPECT_EQ(InstallProtocol(&hasher), Status::Success);
  const ByteVector first = SignatureList({Hash(1)});
  const ByteVector second = SignatureList({Hash(2)});
  const ByteVector test_key = SignatureList(
      {ToVector(ElementBytes(std::string_view{"VELK reference board test platform key"}))},
      {.type = kX509Type, .signature_size = sizeof(Guid) + 38});
  StoreKey(u"dbx", first);                  // No default.
  StoreKey(u"dbt", Join({first, second}));  // The default is its second list and more.
  StoreDefault(u"dbt", Join({second, first}));
  StoreKey(u"db", Join({first, second}));
  StoreDefault(u"db", first);
  StoreKey(u"KEK", test_key);
  StoreKey(u"PK", second);
  StoreDefault(u"PK", second);

  ASSERT_EQ(ApplySecureBootDefaults(), Status::Success);
  using enum KeyState;
  EXPECT_EQ(Published().value_or({}),
            ToVector(ElementBytes(
                std::array{Present, Present, Absent, ContainsDefault, TestKey, Default})));
}

TEST_F(SecureBootTest, AMalformedKeyPublishesNothing) {
  StoreKey(u"PK", SignatureList({Hash(1)}));
  StoreKey(u"KEK", KeyOfFortyBytes());
  EXPECT_EQ(ApplySecureBootDefaults(), Status::SecurityViolation);
  EXPECT_EQ(Published().error(), Status::NotFound);
}

}  // namespace
}  // namespace post
