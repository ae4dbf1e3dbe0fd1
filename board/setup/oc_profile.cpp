#include "board/setup/oc_profile.h"

#include <array>

#include "board/setup/form_ids.h"
#include "board/setup/form_set.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/platform_sensors.h"

namespace board {
namespace {

struct [[gnu::packed]] ProfileHead {
  static constexpr uint32_t kMagic = 0x50434F56;  // "VOCP"
  static constexpr uint16_t kVersion = 1;
  // Names this board's profiles.
  static constexpr uint32_t kBoard = 0x5841'0100;

  uint32_t magic;
  uint16_t version;
  uint16_t variables;
  uint32_t board;
  uint32_t processor_family;
};
static_assert(sizeof(ProfileHead) == 16);

struct ProfileVariable {
  const char16_t* name;
  Guid guid;
};
constexpr std::array<ProfileVariable, 3> kProfileVariables = {{
    {u"Setup", kSetupVariableGuid},
    {kOcSettingsName, kOcSettingsGuid},
    {u"Ventra", kSetupVariableGuid},
}};

enum ImportResult : int32_t { kApplied = 0, kDamaged = -1, kOtherBoard = -2, kOtherProcessor = -3 };
constexpr int32_t kNotInSetup = -4;

struct Profile {
  ByteVector exported;
} profile;

uint32_t ProcessorFamily() {
  const uint32_t eax = hardware::Cpuid(hardware::kCpuidExtendedSignature).eax;
  return ((eax >> 8) & 0xF) + ((eax >> 20) & 0xFF);
}

Result<MutableBytes> CachedVariable(EngineServiceProtocol& engine, const ProfileVariable& v) {
  void* buffer = nullptr;
  size_t size = 0;
  TRY(engine.FindCachedVariable(v.name, &v.guid, &buffer, &size));
  return MutableBytes{static_cast<uint8_t*>(buffer), size};
}

int32_t Export(EngineServiceProtocol& engine, uint64_t* size, uint8_t** data) {
  ByteWriter out;
  out.Write(ProfileHead{ProfileHead::kMagic, ProfileHead::kVersion, kProfileVariables.size(),
                        ProfileHead::kBoard, ProcessorFamily()});
  for (const ProfileVariable& variable : kProfileVariables) {
    Result<MutableBytes> value = CachedVariable(engine, variable);
    if (!value) return kNotInSetup;
    out.Write(static_cast<uint32_t>(value->size()));
    out.WriteBytes(*value);
  }
  profile.exported = ToVector(out.View());
  *size = profile.exported.size();
  *data = profile.exported.data();
  return kApplied;
}

// Checks the whole file before it changes anything.
int32_t Import(EngineServiceProtocol& engine, Bytes file) {
  ByteReader in{file};
  const Result<ProfileHead> head = in.Read<ProfileHead>();
  if (!head || head->magic != ProfileHead::kMagic || head->version != ProfileHead::kVersion ||
      head->variables != kProfileVariables.size())
    return kDamaged;
  if (head->board != ProfileHead::kBoard) return kOtherBoard;
  if (head->processor_family != ProcessorFamily()) return kOtherProcessor;

  std::array<Bytes, kProfileVariables.size()> values;
  std::array<MutableBytes, kProfileVariables.size()> targets;
  for (size_t i = 0; i < kProfileVariables.size(); ++i) {
    const Result<uint32_t> size = in.Read<uint32_t>();
    const Result<Bytes> value = size ? in.Take(*size) : Result<Bytes>{Status::BadBufferSize};
    Result<MutableBytes> target = CachedVariable(engine, kProfileVariables[i]);
    if (!value || !target) return target ? kDamaged : kNotInSetup;
    if (value->size() != target->size()) return kDamaged;
    values[i] = *value;
    targets[i] = *target;
  }
  if (!in.Rest().empty()) return kDamaged;
  for (size_t i = 0; i < values.size(); ++i) std::ranges::copy(values[i], targets[i].begin());
  return kApplied;
}

}  // namespace

int32_t ExchangeOcProfile(OcProfileMode mode, uint64_t* size, uint8_t** data) {
  auto* engine = LocateProtocol<EngineServiceProtocol>();
  if (!engine || !size || !data) return kNotInSetup;
  if (mode == OcProfileMode::Export) return Export(*engine, size, data);
  if (!*data) return kDamaged;
  return Import(*engine, {*data, static_cast<size_t>(*size)});
}

void HandleOcProfileItem() {
  SetQuestionHandler(QuestionId::OcProfile, [](efi::BrowserAction action, uint64_t) {
    if (action != efi::BrowserAction::Changed) return Status::Success;
    auto* engine = LocateProtocol<EngineServiceProtocol>();
    if (!engine) return Status::NotReady;
    ReportIfFailed(engine->OpenOcProfilePage(ExchangeOcProfile), "board: O.C. profile page");
    return Status::Success;
  });
}

}  // namespace board
