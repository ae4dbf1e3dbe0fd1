// The variable stores of the form set being parsed, and their records in the model.
#pragma once

#include <optional>
#include <vector>

#include "engine/forms/model.h"
#include "engine/forms/parser/parse_context.h"

namespace engine {

class VarStoreMap {
 public:
  // Questions without a store go to the form set's own "Setup" variable, which is added if need be.
  VarStoreMap(FormsModel& model, const ParseContext& context, const Guid& form_set);

  static bool IsVarStore(Opcode opcode);

  // Binds a store to the record that stands for it, or appends one.
  void AddVarStore(Opcode opcode);

  // The variable of a question that takes `width` bytes; nothing when its store is not declared or
  // ends before the question does. Every question of a name/value store gets a variable of its own.
  std::optional<VariableIndex> FindVarStoreIndex(const ifr::Question& question, size_t width);
  // Questions without storage all declare the same offset, and would overwrite each other's values.
  // Each gets a place of its own behind it; any other question gets 0.
  uint32_t ReserveScratch(const ifr::Question& question, size_t width);

 private:
  struct NamedValue {
    String name;
    VariableIndex variable;
  };

  struct Store {
    ifr::VarStoreId id;
    VariableIndex variable;
    // The values of a name/value store from an earlier parse of the handle, sorted by name.
    std::vector<NamedValue> known_values;
  };

  VariableIndex Append(VariableRecord record);
  VariableIndex FindSetupVariable(const Guid& form_set);
  bool CanTake(VariableIndex index, const VariableRecord& declared) const;
  std::vector<NamedValue> KnownValues(const VariableRecord& declared) const;
  VariableIndex VariableOfValue(const Store& store, String name);

  FormsModel& model_;
  const ParseContext& context_;
  std::vector<Store> stores_;
  uint32_t next_scratch_ = kNoStorageOffset + 1;
};

}  // namespace engine
