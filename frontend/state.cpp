#include "frontend/state.h"

#include <algorithm>

#include "engine/forms/model.h"
#include "engine/services/engine_service.h"
#include "engine/strings/languages.h"
#include "frontend/elements/window.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"

namespace frontend {
namespace {

struct StartValue {
  Guid guid;
  String name;
  // Tells apart the variables of one name that several drivers, or instances of one, declare.
  size_t occurrence;
  ByteVector bytes;
};

const ByteVector& KeepStartValue(const engine::VariableRecord& variable, size_t occurrence,
                                 const ByteVector& current) {
  // The value that each variable had when setup was first entered in this boot.
  static std::vector<StartValue> kept;
  const auto found = std::ranges::find_if(kept, [&](const StartValue& value) {
    return value.guid == variable.guid && value.name == variable.name &&
           value.occurrence == occurrence;
  });
  if (found != kept.end()) return found->bytes;
  return kept.emplace_back(variable.guid, variable.name, occurrence, current).bytes;
}

}  // namespace

FrontEndState& State() {
  // Reached only through State().
  static FrontEndState state;
  return state;
}

SetupVariable CachedSetup() {
  const auto cached = engine::FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  return cached ? ReadAt<SetupVariable>(*cached).value_or(SetupVariable{}) : SetupVariable{};
}

engine::VariableArray& SetupStartValues() {
  // Reached only through SetupStartValues().
  static engine::VariableArray values;
  return values;
}

void CaptureSetupStartValues() {
  const engine::VariableArray& cache = engine::VariableCache();
  const auto& variables = engine::Forms().variables;
  engine::VariableArray& values = SetupStartValues();
  values.assign(std::min(cache.size(), variables.size()), {});
  for (size_t i = 0; i < values.size(); ++i) {
    if (cache[i].empty()) continue;
    const size_t occurrence =
        std::count_if(variables.begin(), variables.begin() + i, [&](const auto& earlier) {
          return earlier.guid == variables[i].guid && earlier.name == variables[i].name;
        });
    values[i] = KeepStartValue(variables[i], occurrence, cache[i]);
  }
}

bool AdoptLanguage(uint16_t index) {
  ReportIfFailed(engine::WriteVariableValueQuiet(engine::variable::kLanguage, 0, AsBytes(index)),
                 "Language not cached");
  const ByteVector cached = engine::CopyCachedVariable(engine::variable::kLanguage);
  const std::string language{cached.begin(), std::ranges::find(cached, 0)};
  if (language.empty() || language == engine::LanguageState()) return false;

  engine::LanguageState() = language;
  RefreshStandingWindows();
  DeferWindowRefresh();
  return true;
}

}  // namespace frontend
