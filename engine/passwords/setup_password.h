// How passwords are normalised, stored and checked. A password field is UCS-2 text padded with
// zeros, or its encoded form; a field of all zeros means that no password is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/variables/variable_index.h"
#include "platform/base.h"

namespace engine {

struct ControlRecord;

// The engine's own variable.
struct [[gnu::packed]] EngineVariable {
  static constexpr size_t kPasswordLength = 20;
  static constexpr size_t kPasswordSize = kPasswordLength * sizeof(char16_t);

  uint8_t user_password[kPasswordSize];
  uint8_t admin_password[kPasswordSize];
  uint8_t quiet_boot;
};
static_assert(sizeof(EngineVariable) == 81);

inline constexpr size_t kPasswordFieldsSize = offsetof(EngineVariable, quiet_boot);

inline bool IsPasswordFieldOffset(VariableIndex variable, size_t offset) {
  return variable == variable::kEngine && offset < kPasswordFieldsSize;
}

// From the cache, else from its store; nothing when it has another size.
std::optional<EngineVariable> ReadEngineVariable();

struct SetupPasswordState {
  bool user = false;
  bool admin = false;
};
SetupPasswordState GetSetupPasswordState();

// Turns a to z into A to Z.
void UpperCasePassword(std::span<char16_t> text);
// The encoding hook: replaces a zero-padded text by a salted one-way digest of the same width.
void EncodePassword(std::span<char16_t> field);
// Whether one of the engine's own password fields is set and holds `entered`, plain or encoded.
bool MatchesStoredPassword(Bytes field, StringView entered);

// Whether the question keeps its text upper-cased and encoded.
bool IsEncodedPassword(const ControlRecord& control);
bool IsStringQuestionSet(const ControlRecord& control);
bool VerifyPassword(const ControlRecord& control, StringView entered);
// Puts a new password into the cache in the form that the question keeps; an empty text clears it.
Status StorePassword(const ControlRecord& control, StringView text);

}  // namespace engine
