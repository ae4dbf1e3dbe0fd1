#include "post/hooks/secure_boot_state.h"

#include <algorithm>
#include <array>

#include "engine/questions/driver_call.h"
#include "engine/support/browser_data.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "platform/settings.h"
#include "platform/sha256.h"
#include "platform/variable.h"

namespace post {
namespace {

constexpr size_t kMaxDataSize = 0x20000;
constexpr size_t kMinListSize = 45;
constexpr size_t kMinKeyListSize = 76;

constexpr Guid kImageSecurityDatabaseGuid{"D719B2CB-3D3A-4596-A3BC-DAD00E67656F"};
constexpr Guid kX509Type{"A5C059A1-94E4-4AA7-87B5-AB155C2BF072"};
constexpr Guid kRsa2048Type{"3C5766E8-269C-4E34-AA14-ED776E85B3B6"};
constexpr Guid kSignatureTypes[] = {
    kX509Type,
    kRsa2048Type,
    Guid{"3BD2A492-96C0-4079-B420-FCF98EF103ED"},  // X.509 with SHA-256,
    Guid{"7076876E-80C2-4EE6-AAD2-28B349A6865B"},  // SHA-384
    Guid{"446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"},  // and SHA-512
    Guid{"C1C41626-504C-4092-ACA9-41F936934328"},  // SHA-256
    Guid{"E2B36190-879B-4A3D-AD8D-F2E7BBA32784"},  // RSA-2048 with SHA-256
    Guid{"67F8444F-8743-48F1-A328-1EAAB8736080"},  // and SHA-1
    Guid{"452E8CED-DFFF-4B8C-AE01-5118862E682C"},  // Managed elsewhere
};

struct KeyVariable {
  StringView name;
  Guid vendor;
};

constexpr KeyVariable kKeyVariables[] = {
    {u"dbx", kImageSecurityDatabaseGuid}, {u"dbt", kImageSecurityDatabaseGuid},
    {u"dbr", kImageSecurityDatabaseGuid}, {u"db", kImageSecurityDatabaseGuid},
    {u"KEK", efi::kGlobalVariableGuid},   {u"PK", efi::kGlobalVariableGuid},
};

struct SignatureListHead {
  Guid type;
  uint32_t list_size;
  uint32_t header_size;
  uint32_t signature_size;  // With the GUID of its owner, which leads it.
};
static_assert(sizeof(SignatureListHead) == 28);

struct SignatureList {
  size_t offset;
  SignatureListHead head;
  Bytes signatures;
};

Result<SignatureList> ReadSignatureList(ByteReader& in) {
  const size_t offset = in.Position();
  const auto head = TRY(in.Read<SignatureListHead>());
  const bool known = Contains(kSignatureTypes, head.type);
  if (!known || head.list_size < kMinListSize || head.header_size != 0) return Status::Unsupported;
  const Bytes signatures = TRY(in.Take(head.list_size - sizeof head));
  if (head.signature_size < sizeof(Guid) || head.signature_size > signatures.size()) {
    return Status::BadBufferSize;
  }
  return SignatureList{offset, head, signatures};
}

Result<std::vector<SignatureList>> ParseSignatureLists(Bytes data) {
  if (data.empty() || data.size() > kMaxDataSize) return Status::SecurityViolation;
  std::vector<SignatureList> lists;
  for (ByteReader in{data}; !in.AtEnd();) {
    const Result<SignatureList> list = ReadSignatureList(in);
    if (!list) return Status::SecurityViolation;
    lists.push_back(*list);
  }
  return lists;
}

bool IsTestCertificate(Bytes certificate) {
  auto* hasher = LocateProtocol<DigitalSignatureProtocol>();
  Sha256::Digest digest{};
  if (!hasher ||
      Failed(hasher->HashSha256(hasher, certificate.data(), certificate.size(), digest.data()))) {
    return false;
  }
  std::string hex;
  for (const uint8_t byte : digest) hex += Format("%02X", byte);
  return settings::kTestCertificateDigests.contains(hex);
}

bool HoldsTestKey(std::span<const SignatureList> lists) {
  for (const auto& [offset, head, signatures] : lists) {
    if (head.list_size < kMinKeyListSize) break;
    if (head.type != kX509Type && head.type != kRsa2048Type) continue;
    if (IsTestCertificate(signatures.first(head.signature_size).subspan(sizeof(Guid)))) return true;
  }
  return false;
}

Result<KeyState> ReadKeyState(const KeyVariable& variable) {
  const Result<ByteVector> value = GetVariable(variable.name, variable.vendor);
  if (!value) return KeyState::Absent;
  const std::vector<SignatureList> lists = TRY(ParseSignatureLists(*value));
  if (HoldsTestKey(lists)) return KeyState::TestKey;

  const Result<ByteVector> standard =
      GetVariable(Format(u"%sDefault", variable.name), efi::kGlobalVariableGuid);
  if (!standard) return KeyState::Present;
  if (*standard == *value) return KeyState::Default;
  for (const SignatureList& list : lists) {
    const Result<Bytes> here = Slice(*value, list.offset, standard->size());
    if (here && std::equal(here->begin(), here->end(), standard->begin())) {
      return KeyState::ContainsDefault;
    }
  }
  return KeyState::Present;
}

void PublishSecureBootState(Bytes key_states) {
  constexpr const char16_t* kName = u"SecureVarPresent";
  ReportIfFailed(SetVariable(kName, kLinkedFormSetGuid, kVariableBootOnly, key_states),
                 "Key states not stored");
  const engine::DriverCallScope browser_accepts_updates;
  ReportIfFailed(engine::SetBrowserData(key_states, kLinkedFormSetGuid, kName),
                 "Key states not shown");
  for (const char16_t* name :
       {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"}) {
    if (const auto mode = GetVariableAs<uint8_t>(name, efi::kGlobalVariableGuid)) {
      ReportIfFailed(engine::SetBrowserData(AsBytes(*mode), efi::kGlobalVariableGuid, name),
                     "Secure boot mode not shown");
    }
  }
}

}  // namespace

Result<size_t> CountSignatures(Bytes data) {
  size_t count = 0;
  for (const SignatureList& list : TRY(ParseSignatureLists(data))) {
    count += (list.signatures.size() + list.head.signature_size - 1) / list.head.signature_size;
  }
  return count;
}

Status ApplySecureBootDefaults() {
  std::array<KeyState, std::size(kKeyVariables)> states{};
  for (size_t i = 0; i < states.size(); ++i) states[i] = TRY(ReadKeyState(kKeyVariables[i]));
  PublishSecureBootState(ElementBytes(states));
  return Status::Success;
}

}  // namespace post
