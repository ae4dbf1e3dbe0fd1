#include "engine/variables/defaults.h"

#include <algorithm>

#include "engine/boot/legacy_dev_order.h"
#include "engine/expressions/conditions.h"
#include "engine/expressions/evaluator.h"
#include "engine/forms/model.h"
#include "engine/forms/page_tables.h"
#include "engine/hooks.h"
#include "engine/ifr/accessors.h"
#include "engine/passwords/setup_password.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/variables/nvar_store.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/debug.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"

namespace engine {
namespace {

constexpr Guid kDefaultStoreGuid{"4599D26F-1A11-49B8-B91F-858745CFF824"};

// A default expression of this store also becomes the standard default.
constexpr uint16_t kExpressionDefaultId = 1;

// What a load of defaults keeps: the language, which it must not change, and which
// variables the platform's default stores hold.
struct {
  ByteVector saved_language;
  // By variable: whether the platform's default store holds it.
  std::vector<bool> in_standard_store;
  std::vector<bool> in_manufacturing_store;
} defaults;

// The default of a link is its target, and that of a converted variable's question a choice:
// neither is bytes of a variable.
bool HasDeclaredDefault(const ControlRecord& control) {
  return control.opcode && control.value_width() != 0 && control.type != ControlType::Link &&
         !IsConvertedVariable(control.variable);
}

void EnterPageDefaults(const PageRecord& page) {
  for (const ControlRecord& control : page.controls) {
    if (!HasDeclaredDefault(control)) continue;
    const size_t offset = GetQuestionVarOffset(control);
    // Refused only for a default of no bytes, which has nothing to write.
    if (control.declares_manufacturing_default)
      (void)WriteVariableRange(ManufacturingDefaults(), control.variable, offset,
                               control.manufacturing_default);
    if (control.declares_standard_default)
      (void)WriteVariableRange(StandardDefaults(), control.variable, offset,
                               control.standard_default);
  }
}

// False when the store has nothing for the entry.
bool ReadNvDefaultsStore(VariableIndex index, const NvarStore& store, ByteVector& entry) {
  const VariableRecord& record = *GetVariableRecord(index);
  const Bytes found = store.FindVariable(record.name, record.guid).value_or({});
  // The passwords in a default are always the current ones.
  const bool keep_passwords = index == variable::kEngine && entry.size() > kPasswordFieldsSize;
  const size_t first = keep_passwords ? kPasswordFieldsSize : 0;
  if (found.size() <= first) return false;
  if (entry.size() < found.size()) entry.resize(found.size());
  std::ranges::copy(found.subspan(first), entry.begin() + first);
  return true;
}

void OverlayDefaultStore(StringView name, VariableArray& defaults, std::vector<bool>& held) {
  held.assign(defaults.size(), false);
  const auto image = GetVariable(name, kDefaultStoreGuid);
  if (!image) return;
  const NvarStore store{*image};
  for (VariableIndex index = 0; index < defaults.size(); ++index)
    held[index] = ReadNvDefaultsStore(index, store, defaults[index]);
}

void SetOrderDefault(VariableIndex index, ByteVector value) {
  if (index >= StandardDefaults().size()) return;
  StandardDefaults()[index] = std::move(value);
  ManufacturingDefaults()[index].clear();
}

Status CreateEngineVariable() {
  // The store decides: the cache may hold a whole default that the store still lacks.
  if (ReadCachedVariable(variable::kEngine).size() >= sizeof(EngineVariable))
    return Status::Success;
  ByteVector value = CopyCachedVariable(variable::kEngine);
  value.resize(sizeof(EngineVariable));
  TRY(WriteVariable(variable::kEngine, value));
  StandardDefaults()[variable::kEngine] = value;
  ManufacturingDefaults()[variable::kEngine] = value;
  return Status::Success;
}

}  // namespace

Status BuildDefaultArrays() {
  VariableArray stored(Forms().variables.size());
  if (stored.empty()) return Status::NotFound;
  for (VariableIndex index = 0; index < stored.size(); ++index)
    stored[index] = ReadCachedVariable(index);
  ManufacturingDefaults() = stored;
  StandardDefaults() = std::move(stored);

  for (const PageRecord& page : Forms().pages)
    if (page.hii_handle) EnterPageDefaults(page);
  OverlayDefaultStore(u"StdDefaults", StandardDefaults(), defaults.in_standard_store);
  OverlayDefaultStore(u"MfgDefaults", ManufacturingDefaults(), defaults.in_manufacturing_store);
  return Status::Success;
}

bool HasDefaultIn(DefaultSet set, const ControlRecord& control) {
  const bool standard = set == DefaultSet::Standard;
  const bool declared =
      standard ? control.declares_standard_default : control.declares_manufacturing_default;
  const std::vector<bool>& in_store =
      standard ? defaults.in_standard_store : defaults.in_manufacturing_store;
  return declared || IsConvertedVariable(control.variable) ||
         (control.variable < in_store.size() && in_store[control.variable]);
}

Status LoadBootOrderDefaults() {
  TRY(BuildDefaultArrays());
  defaults.saved_language = ReadCachedVariable(variable::kLanguage);
  SetOrderDefault(variable::kBootOrder,
                  GetVariable(u"DefaultBootOrder", kDefaultBootOrderGuid).value_or({}));
  SetOrderDefault(variable::kDriverOrder,
                  GetVariable(u"DefaultDriverOrder", kDefaultDriverOrderGuid).value_or({}));
  const auto legacy = GetVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  SetOrderDefault(variable::kLegacyDevOrder,
                  legacy ? FilterLegacyDevOrderDefaults(*legacy) : ByteVector{});
  CallHook(HookBootOrderDefaults);
  return Status::Success;
}

ByteVector& SavedLanguageValue() { return defaults.saved_language; }

void ApplyPageDefaults(const PageRecord& page, VariableIndex first_added) {
  EnterPageDefaults(page);

  std::vector<std::optional<bool>> store_is_empty(Forms().variables.size());
  for (const ControlRecord& control : page.controls) {
    const VariableIndex index = control.variable;
    if (index < first_added || index >= store_is_empty.size()) continue;
    if (!HasDeclaredDefault(control) || !control.declares_standard_default) continue;
    if (!store_is_empty[index]) store_is_empty[index] = ReadCachedVariable(index).empty();
    if (*store_is_empty[index])
      // As above: refused only where there is no default.
      (void)WriteVariableRange(VariableCache(), index, GetQuestionVarOffset(control),
                               control.standard_default);
  }
}

Status ApplyControlDefaults(const PageRecord& page, uint16_t default_id) {
  if (!page.hii_handle) return Status::Unsupported;
  Status status = Status::Success;
  for (const ControlRecord& control : page.controls) {
    const ValuePlace place = GetValuePlace(control);
    if (place.size == 0 || IsPasswordFieldOffset(place.variable, place.offset)) continue;
    if (!AccessLevelMayChange(control)) continue;
    const auto write = [&](ByteVector value) {
      value.resize(place.size);
      status = WriteVariableValue(place.variable, place.offset, value);
    };
    for (const DefaultEntry& entry : control.defaults)
      if (entry.default_id == default_id && !entry.value.empty()) write(entry.value);

    if (!control.Has(ControlFlags::DefaultByExpression)) continue;
    const auto value = EvaluateControlDefault(control);
    if (!value) continue;
    write(*value);
    if (default_id == kExpressionDefaultId)
      ReportIfFailed(WriteVariableRange(StandardDefaults(), place.variable, place.offset, *value),
                     "Computed default not kept");
  }
  return status;
}

Status LoadFirstBootDefaults() {
  const ScopeExit drop_snapshot{FreeVariableSnapshot};
  TRY(BuildPageTables());
  BroadcastBrowserAction(CallbackRequest::FormOpen);
  TRY(LoadBootOrderDefaults());
  TRY(BuildVariableCache(&StandardDefaults()));
  BroadcastBrowserAction(CallbackRequest::Retrieve);
  return CreateEngineVariable();
}

}  // namespace engine
