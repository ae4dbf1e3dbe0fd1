#include "engine/forms/parser/var_store_map.h"

#include <algorithm>

#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace engine {
namespace {

using ifr::Op;

constexpr ifr::VarStoreId kNoVarStore = 0;

// What the prebuilt model says of a variable and no store can express.
constexpr VariableKind kProtectingKinds = VariableKind::ReadOnly | VariableKind::CacheOnly;

template <typename Head>
String NameBehind(Opcode opcode) {
  return Widen(AsciiField(opcode.BytesFrom(sizeof(Head))));
}

VariableRecord DeclaredVariable(Opcode opcode) {
  if (opcode.code() == Op::VarStoreNameValue) {
    const auto store = opcode.As<ifr::VarStoreNameValue>();
    return {.guid = store.guid, .key = store.id, .kind = VariableKind::NameValue};
  }
  if (opcode.code() == Op::VarStoreEfi) {
    const auto store = opcode.As<ifr::VarStoreEfi>();
    return {.guid = store.guid,
            .name = NameBehind<ifr::VarStoreEfi>(opcode),
            .attributes = store.attributes,
            .key = store.id,
            .kind = VariableKind::Efi,
            .size = store.size};
  }
  const auto store = opcode.As<ifr::VarStore>();
  return {.guid = store.guid,
          .name = NameBehind<ifr::VarStore>(opcode),
          .key = store.id,
          .size = store.size};
}

// A store of unknown size is taken to hold whatever its questions declare.
bool ReachesQuestion(const VariableRecord& store, const ifr::Question& question, size_t width) {
  if (store.size == 0 || question.var_store_info == kNoStorageOffset) return true;
  return size_t{question.var_store_info} + width <= store.size;
}

bool IsValueOf(const VariableRecord& record, const VariableRecord& store) {
  return record.Is(VariableKind::NameValue) && record.guid == store.guid &&
         record.hii_handle == store.hii_handle;
}

}  // namespace

VarStoreMap::VarStoreMap(FormsModel& model, const ParseContext& context, const Guid& form_set)
    : model_(model), context_(context) {
  stores_.push_back({kNoVarStore, FindSetupVariable(form_set), {}});
}

bool VarStoreMap::IsVarStore(Opcode opcode) {
  const Op code = opcode.code();
  return code == Op::VarStore || code == Op::VarStoreNameValue || code == Op::VarStoreEfi;
}

void VarStoreMap::AddVarStore(Opcode opcode) {
  VariableRecord declared = DeclaredVariable(opcode);
  declared.hii_handle = context_.handle;
  Store store{static_cast<ifr::VarStoreId>(declared.key), 0, KnownValues(declared)};

  while (store.variable < model_.variables.size() && !CanTake(store.variable, declared)) {
    ++store.variable;
  }
  if (store.variable == model_.variables.size()) {
    Append(std::move(declared));
  } else {
    VariableRecord& taken = model_.variables[store.variable];
    taken.hii_handle = declared.hii_handle;
    taken.kind = declared.kind | (taken.kind & kProtectingKinds);
    taken.key = declared.key;
    if (!declared.name.empty()) taken.size = declared.size;
  }
  stores_.push_back(std::move(store));
}

uint32_t VarStoreMap::ReserveScratch(const ifr::Question& question, size_t width) {
  if (question.var_store != 0 || question.var_store_info != kNoStorageOffset) return 0;
  return std::exchange(next_scratch_, next_scratch_ + static_cast<uint32_t>(width));
}

std::optional<VariableIndex> VarStoreMap::FindVarStoreIndex(const ifr::Question& question,
                                                            size_t width) {
  const auto store = std::ranges::find(stores_, ifr::VarStoreId{question.var_store}, &Store::id);
  if (store == stores_.end()) return std::nullopt;

  const StringId name_string{question.var_store_info};
  VariableRecord& first = model_.variables[store->variable];
  if (first.Is(VariableKind::Efi)) {
    // The old form of an EFI store leaves the variable's name to its question.
    first.name_string = name_string;
    if (first.name.empty()) first.name = context_.read_string(name_string).value_or({});
  }
  if (!first.Is(VariableKind::NameValue)) {
    if (!ReachesQuestion(first, question, width)) return std::nullopt;
    return store->variable;
  }

  auto name = context_.read_string(name_string);
  if (!name) return store->variable;
  const VariableIndex index = VariableOfValue(*store, *std::move(name));
  VariableRecord& value = model_.variables[index];
  value.key = store->id;
  value.name_string = name_string;
  value.size = static_cast<uint16_t>(width);
  return index;
}

VariableIndex VarStoreMap::Append(VariableRecord record) {
  model_.variables.push_back(std::move(record));
  return static_cast<VariableIndex>(model_.variables.size() - 1);
}

VariableIndex VarStoreMap::FindSetupVariable(const Guid& form_set) {
  for (VariableIndex index = 0; index < model_.variables.size(); ++index) {
    const VariableRecord& record = model_.variables[index];
    if (record.guid == form_set && (record.name == u"Setup" || record.name == u"setup")) {
      return index;
    }
  }
  return Append({.guid = form_set, .name = u"Setup", .attributes = kVariableStored});
}

bool VarStoreMap::CanTake(VariableIndex index, const VariableRecord& declared) const {
  const VariableRecord& record = model_.variables[index];
  if (record.guid != declared.guid) return false;
  if (declared.Is(VariableKind::NameValue)) return IsValueOf(record, declared);
  if (declared.Is(VariableKind::Efi) && declared.name.empty()) {
    return record.Is(VariableKind::Efi) && record.attributes == declared.attributes;
  }
  if (record.name != declared.name || record.Is(VariableKind::NameValue)) return false;
  return record.hii_handle == declared.hii_handle || index == variable::kSetup ||
         IsPlainEfiVariable(index, record) || (!record.hii_handle && record.size == declared.size);
}

std::vector<VarStoreMap::NamedValue> VarStoreMap::KnownValues(
    const VariableRecord& declared) const {
  std::vector<NamedValue> values;
  if (!declared.Is(VariableKind::NameValue)) return values;
  for (VariableIndex index = 0; index < model_.variables.size(); ++index) {
    const VariableRecord& record = model_.variables[index];
    if (IsValueOf(record, declared)) values.push_back({record.name, index});
  }
  std::ranges::sort(values, {}, &NamedValue::name);
  return values;
}

// A value keeps its variable, and with it the user's edit, when the driver updates its forms.
VariableIndex VarStoreMap::VariableOfValue(const Store& store, String name) {
  const auto known = std::ranges::lower_bound(store.known_values, name, {}, &NamedValue::name);
  if (known != store.known_values.end() && known->name == name) return known->variable;

  const VariableRecord& first = model_.variables[store.variable];
  const VariableIndex index = first.name.empty() ? store.variable : Append(first);
  model_.variables[index].name = std::move(name);
  return index;
}

}  // namespace engine
