#include "engine/variables/variable_store.h"

#include "engine/forms/model.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/variable.h"

namespace engine {
namespace {

uint32_t AttributesOf(const VariableRecord& record) {
  return record.attributes != 0 ? record.attributes : kVariableStored;
}

// The record takes the stored attributes, which a later write has to repeat.
ByteVector ReadEfiVariable(VariableRecord& record) {
  uint32_t attributes = 0;
  auto value = GetVariable(record.name, record.guid, &attributes);
  record.attributes = value ? attributes : AttributesOf(record);
  return std::move(value).value_or({});
}

// Questions without storage share a record of no size, and a driver may have withdrawn its forms.
bool HasDriverStore(const VariableRecord& record) {
  return !record.Is(VariableKind::CacheOnly) && record.size != 0 &&
         GetDriverHandle(record.hii_handle);
}

}  // namespace

bool IsPlainEfiVariable(VariableIndex index, const VariableRecord& record) {
  return InRanges(variable::kPlainEfiVariables, index) || record.Is(VariableKind::Efi);
}

ByteVector ReadCachedVariable(VariableIndex index) {
  VariableRecord* record = GetVariableRecord(index);
  if (!record) return {};
  if (record->Is(VariableKind::CacheOnly)) return CopyCachedVariable(index);
  if (IsPlainEfiVariable(index, *record)) return ReadEfiVariable(*record);
  return ReadStoredRange(index, 0, record->size);
}

ByteVector ReadStoredRange(VariableIndex index, size_t offset, size_t width) {
  VariableRecord* record = GetVariableRecord(index);
  if (!record || width == 0) return {};
  if (IsPlainEfiVariable(index, *record))
    return ToVector(Slice(ReadEfiVariable(*record), offset, width).value_or({}));
  if (offset + width > record->size || !HasDriverStore(*record)) return {};
  return ExtractVarStoreConfig(*record, offset, width).value_or({});
}

Status WriteStoredVariable(VariableIndex index, Bytes data) {
  const VariableRecord* record = GetVariableRecord(index);
  if (!record || data.empty()) return Status::InvalidParameter;
  if (record->Is(VariableKind::ReadOnly)) return Status::Success;
  // What lies that far out belongs to questions without storage.
  if (data.size() > kNoStorageOffset && record->size != 0) data = data.first(record->size);
  if (IsPlainEfiVariable(index, *record))
    return SetVariable(record->name, record->guid, AttributesOf(*record), data);
  return HasDriverStore(*record) ? RouteVarStoreConfig(*record, data) : Status::Success;
}

Status SetOrDeleteVariable(StringView name, const Guid& guid, uint32_t attributes, Bytes data) {
  const Status status = SetVariable(name, guid, attributes, data);
  return data.empty() && status == Status::NotFound ? Status::Success : status;
}

}  // namespace engine
