#include "engine/variables/variable_cache.h"

#include <algorithm>

#include "engine/boot/legacy_dev_order.h"
#include "engine/boot/option_order.h"
#include "engine/forms/model.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/secret.h"
#include "platform/variable.h"

namespace engine {
namespace {

struct {
  VariableArray cache;
  VariableArray standard_defaults;
  VariableArray manufacturing_defaults;
  VariableArray snapshot;
  // What the drivers' stores were last read to hold or sent; empty for every other variable.
  VariableArray driver_stores;
} arrays;

// Drivers keep their passwords as typed, so no array is simply freed.
void Release(VariableArray& array) {
  for (ByteVector& value : array) Wipe(value);
  array.clear();
}

void MarkDisabledEntries(VariableIndex index, ByteVector& value) {
  switch (index) {
    case variable::kBootOrder: return MarkDisabledOptions(OptionKind::Boot, value);
    case variable::kDriverOrder: return MarkDisabledOptions(OptionKind::Driver, value);
    case variable::kLegacyDevOrder: return MarkDisabledLegacyDevices(value);
    default: return;
  }
}

// Where the language that a copy of the cache holds stands in the language list.
std::optional<size_t> LanguagePosition(const VariableArray& values) {
  if (values.size() <= variable::kLanguage) return std::nullopt;
  const std::vector<Language>& languages = LanguageList();
  const auto found =
      std::ranges::find(languages, AsciiField(values[variable::kLanguage]), &Language::code);
  if (found == languages.end()) return std::nullopt;
  return found - languages.begin();
}

// Fills `out` from `values`; the language reads as the position of the one that `languages` holds.
Status ReadWithLanguagePosition(VariableArray& values, const VariableArray& languages,
                                VariableIndex index, size_t offset, MutableBytes out) {
  TRY(ReadVariableRange(values, index, offset, out));
  if (index == variable::kLanguage) {
    if (const auto position = LanguagePosition(languages)) StoreUnsigned(out, *position);
  }
  return Status::Success;
}

// A driver may act on each configuration that it is sent, as one that adds a boot option for it
// does; a store that holds what the user left as it was is not sent it again.
bool IsDriverStore(VariableIndex index) {
  const VariableRecord* record = GetVariableRecord(index);
  return record && !IsPlainEfiVariable(index, *record) && !record->Is(VariableKind::CacheOnly);
}

bool StoreHoldsAlready(VariableIndex index, Bytes value) {
  if (index >= arrays.driver_stores.size() || arrays.driver_stores[index].empty()) return false;
  return std::ranges::equal(arrays.driver_stores[index], value);
}

void RememberDriverStores() {
  Release(arrays.driver_stores);
  arrays.driver_stores.resize(arrays.cache.size());
  for (VariableIndex index = 0; index < arrays.cache.size(); ++index)
    if (IsDriverStore(index)) arrays.driver_stores[index] = arrays.cache[index];
}

Result<ByteVector> LanguageCodeAt(uint16_t position) {
  if (position >= LanguageList().size()) return Status::InvalidParameter;
  return ByteWriter{}.WriteAsciiString(LanguageList()[position].code).Take();
}

// The whole new value of a converted variable, one of whose questions was set to `choice`.
Result<ByteVector> ConvertSpecialValue(VariableIndex index, size_t offset, uint16_t choice) {
  const ByteVector& cached = arrays.cache[index];
  switch (index) {
    case variable::kLanguage: return LanguageCodeAt(choice);
    case variable::kBootOrder: return MoveOrderEntry(OptionKind::Boot, cached, offset, choice);
    case variable::kDriverOrder: return MoveOrderEntry(OptionKind::Driver, cached, offset, choice);
    default: return EditLegacyPriority(cached, offset, choice);
  }
}

}  // namespace

VariableArray& VariableCache() { return arrays.cache; }
VariableArray& StandardDefaults() { return arrays.standard_defaults; }
VariableArray& ManufacturingDefaults() { return arrays.manufacturing_defaults; }

VariableArray& DefaultValues(DefaultSet set) {
  return set == DefaultSet::Manufacturing ? arrays.manufacturing_defaults
                                          : arrays.standard_defaults;
}

Status BuildVariableCache(const VariableArray* defaults) {
  FreeVariableSnapshot();
  Release(arrays.cache);
  if (Forms().variables.empty()) return Status::NotFound;

  arrays.cache = CopyVariableSnapshot();
  RememberDriverStores();
  for (VariableIndex index = 0; index < arrays.cache.size(); ++index) {
    ByteVector& value = arrays.cache[index];
    if (value.empty() && defaults && index < defaults->size()) value = (*defaults)[index];
    MarkDisabledEntries(index, value);
  }
  return Status::Success;
}

void ReleaseVariableCache() {
  Release(arrays.cache);
  Release(arrays.standard_defaults);
  Release(arrays.manufacturing_defaults);
  Release(arrays.driver_stores);
  FreeVariableSnapshot();
}

void GrowVariableArrays() {
  for (auto* array : {&arrays.cache, &arrays.standard_defaults, &arrays.manufacturing_defaults})
    if (!array->empty()) array->resize(Forms().variables.size());
}

VariableArray CopyVariableSnapshot() {
  const size_t count = Forms().variables.size();
  if (arrays.snapshot.size() != count || State().post_state < PostState::InSetup) {
    FreeVariableSnapshot();
    VariableArray stored(count);
    for (VariableIndex index = 0; index < count; ++index) stored[index] = ReadCachedVariable(index);
    arrays.snapshot = std::move(stored);
  }
  return arrays.snapshot;
}

void FreeVariableSnapshot() { Release(arrays.snapshot); }

void RefreshCachedVariable(VariableIndex index) {
  if (arrays.cache.empty()) ReportIfFailed(BuildVariableCache(), "Variable cache not built");
  ByteVector value = ReadCachedVariable(index);
  if (value.empty() || index >= arrays.cache.size()) return;
  if (index < arrays.driver_stores.size() && IsDriverStore(index))
    arrays.driver_stores[index] = value;
  MarkDisabledEntries(index, value);
  // Copied into the entry's own buffer, which FindCachedVariable may have handed out.
  arrays.cache[index] = value;
}

ByteVector CopyCachedVariable(VariableIndex index) {
  return index < arrays.cache.size() ? arrays.cache[index] : ByteVector{};
}

ByteVector ReadVariableCacheFirst(VariableIndex index) {
  ByteVector value = CopyCachedVariable(index);
  return value.empty() ? ReadCachedVariable(index) : value;
}

Status WriteVariable(VariableIndex index, Bytes data) {
  if (!StoreHoldsAlready(index, data)) TRY(WriteStoredVariable(index, data));
  // Records what a driver's store now holds, so that a later save of the same value need not send
  // it again.
  RefreshCachedVariable(index);
  return Status::Success;
}

Status PublishVariable(StringView name, const Guid& guid, uint32_t attributes, Bytes data) {
  const Status stored = SetVariable(name, guid, attributes, data);
  const std::optional<VariableIndex> index = FindVariable(name, guid);
  if (!index) return stored;
  if (Succeeded(stored)) {
    RefreshCachedVariable(*index);
  } else if (*index < arrays.cache.size()) {
    // The store keeps what it held before; the pages show what the system holds now.
    ByteVector value = ToVector(data);
    MarkDisabledEntries(*index, value);
    arrays.cache[*index] = std::move(value);
  }
  return stored;
}

Status SaveVariable(VariableIndex index) {
  if (index >= arrays.cache.size()) return Status::InvalidParameter;
  // A copy, since the driver that receives it may change the entry.
  const ByteVector value = arrays.cache[index];
  switch (index) {
    case variable::kBootOrder: return SaveOptionOrder(OptionKind::Boot, value);
    case variable::kDriverOrder: return SaveOptionOrder(OptionKind::Driver, value);
    case variable::kLegacyDevOrder: return SaveLegacyDevOrder(arrays.cache[index]);
    default: return value.empty() ? Status::Success : WriteVariable(index, value);
  }
}

bool IsConvertedVariable(VariableIndex index) {
  return index == variable::kLanguage || index == variable::kBootOrder ||
         index == variable::kLegacyDevOrder || index == variable::kDriverOrder;
}

Status ReadVariableValue(VariableIndex index, size_t offset, MutableBytes out, ValueSource source) {
  const bool from_defaults = source == ValueSource::Defaults || arrays.cache.empty();
  return ReadWithLanguagePosition(from_defaults ? arrays.standard_defaults : arrays.cache,
                                  arrays.cache, index, offset, out);
}

Status ReadVariableValueIn(VariableArray& values, VariableIndex index, size_t offset,
                           MutableBytes out) {
  return ReadWithLanguagePosition(values, values, index, offset, out);
}

Status WriteVariableValue(VariableIndex index, size_t offset, Bytes data) {
  Status status = WriteVariableValueQuiet(index, offset, data);
  if (index == variable::kLanguage) {
    TRY(status);
    status = SaveVariable(index);
  }
  if (!InRanges(variable::kBookkeepingVariables, index)) {
    CallHook(HookValueChanged);
    State().values_changed = true;
  }
  return status;
}

Status WriteVariableValueQuiet(VariableIndex index, size_t offset, Bytes data) {
  if (index >= arrays.cache.size() || data.empty()) return Status::InvalidParameter;
  const bool is_language = index == variable::kLanguage;
  if (is_language || (IsConvertedVariable(index) && data.size() <= sizeof(uint16_t))) {
    auto converted = ConvertSpecialValue(index, offset, static_cast<uint16_t>(LoadUnsigned(data)));
    if (converted) {
      arrays.cache[index] = *converted;
      return Status::Success;
    }
    if (is_language) return converted.error();
  }
  return WriteVariableRange(arrays.cache, index, offset, data);
}

Status ReadVariableRange(VariableArray& array, VariableIndex index, size_t offset,
                         MutableBytes out) {
  std::ranges::fill(out, 0);
  if (index >= array.size() || out.empty()) return Status::InvalidParameter;
  if (array[index].empty()) array[index] = ReadCachedVariable(index);
  const ByteVector& value = array[index];
  if (value.empty()) return Status::InvalidParameter;
  if (offset < value.size())
    std::copy_n(&value[offset], std::min(out.size(), value.size() - offset), out.begin());
  return Status::Success;
}

Status WriteVariableRange(VariableArray& array, VariableIndex index, size_t offset, Bytes data) {
  if (index >= array.size() || data.empty()) return Status::InvalidParameter;
  ByteVector& value = array[index];
  // A value that its store does not hold yet starts as zeros of the size its form set declares.
  if (const VariableRecord* record = GetVariableRecord(index); value.empty() && record)
    value.resize(record->size);
  if (value.size() < offset + data.size()) value.resize(offset + data.size());
  return WriteBytesAt(value, offset, data);
}

std::optional<VariableIndex> FindVariableByKey(uint32_t key) {
  const auto& variables = Forms().variables;
  const auto found = std::ranges::find(variables, key, &VariableRecord::key);
  if (found == variables.end()) return std::nullopt;
  return static_cast<VariableIndex>(found - variables.begin());
}

}  // namespace engine
