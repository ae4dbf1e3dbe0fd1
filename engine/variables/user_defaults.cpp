// The user's own set of defaults: a count, then for each variable a head and its value.
#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/hooks.h"
#include "engine/passwords/setup_password.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/contains.h"
#include "platform/debug.h"

namespace engine {
namespace {

struct [[gnu::packed]] RecordHead {
  static constexpr size_t kNameLength = 40;

  uint32_t index;
  uint16_t size;
  Guid guid;
  uint8_t name[kNameLength * sizeof(char16_t)];
};
static_assert(sizeof(RecordHead) == 102);

struct Record {
  RecordHead head;
  Bytes value;
};

constexpr VariableIndex kNotRecorded[] = {
    variable::kUserDefaults,   variable::kDynamicPages,    variable::kBootOrder,
    variable::kLegacyDevOrder, variable::kBootOptionCount, variable::kBootNowCount,
};

StringView RecordedName(const VariableRecord& variable) {
  return StringView{variable.name}.substr(0, RecordHead::kNameLength);
}

// The passwords are no setting: a set of defaults neither holds nor changes them.
size_t PasswordBytes(VariableIndex index, size_t size) {
  return index == variable::kEngine ? std::min(size, kPasswordFieldsSize) : 0;
}

void WriteRecord(ByteWriter& out, VariableIndex index) {
  const VariableRecord& variable = *GetVariableRecord(index);
  ByteVector value = CopyCachedVariable(index);
  if (value.size() > UINT16_MAX) value.clear();
  std::fill_n(value.begin(), PasswordBytes(index, value.size()), 0);

  RecordHead head{index, static_cast<uint16_t>(value.size()), variable.guid, {}};
  std::ranges::copy(ElementBytes(RecordedName(variable)), head.name);
  out.Write(head).WriteBytes(value);
}

Result<std::vector<Record>> ParseRecords(Bytes data) {
  ByteReader in{data};
  std::vector<Record> records;
  for (auto count = TRY(in.Read<uint32_t>()); count > 0; --count) {
    const auto head = TRY(in.Read<RecordHead>());
    records.push_back({head, TRY(in.Take(head.size))});
  }
  return records;
}

// A variable's position may differ from one boot to the next.
std::optional<VariableIndex> FindTarget(const RecordHead& head) {
  const String name = Ucs2Field(head.name);
  const auto is_named = [&](const VariableRecord* variable) {
    return variable && variable->guid == head.guid && RecordedName(*variable) == name;
  };
  if (is_named(GetVariableRecord(head.index)) && CopyCachedVariable(head.index).size() == head.size)
    return VariableIndex{head.index};
  for (VariableIndex index = 0; const VariableRecord* variable = GetVariableRecord(index); ++index)
    if (variable->size == head.size && is_named(variable)) return index;
  return std::nullopt;
}

}  // namespace

Status SaveUserDefaults() {
  if (variable::kUserDefaults >= VariableCache().size()) return Status::NotReady;
  ByteWriter records;
  uint32_t count = 0;
  for (VariableIndex index = 0; index < Forms().variables.size(); ++index) {
    if (Contains(kNotRecorded, index)) continue;
    WriteRecord(records, index);
    ++count;
  }
  // Cached only once stored: a set too large for the store would fail every later save.
  ByteVector value = ByteWriter{}.Write(count).WriteBytes(records.View()).Take();
  TRY(WriteVariable(variable::kUserDefaults, value));
  VariableCache()[variable::kUserDefaults] = std::move(value);
  return Status::Success;
}

void LoadUserDefaults() {
  const ByteVector data = CopyCachedVariable(variable::kUserDefaults);
  const auto records = ParseRecords(data);
  if (!records) return;
  const ValuesOutOfReach kept = ValuesOutOfReach::Take();
  for (const Record& record : *records) {
    const auto index = FindTarget(record.head);
    if (!index) continue;
    const size_t first = PasswordBytes(*index, record.value.size());
    ReportIfFailed(WriteVariableRange(VariableCache(), *index, first, record.value.subspan(first)),
                   "User default left out");
  }
  kept.PutBack();
  CallHook(HookUserDefaultsLoaded);
  State().reset_requested = true;
}

}  // namespace engine
