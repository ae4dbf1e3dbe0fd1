#include "engine/passwords/setup_password.h"

#include <algorithm>

#include "engine/forms/records.h"
#include "engine/hooks.h"
#include "engine/questions/control_value.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "platform/secret.h"
#include "platform/settings.h"
#include "platform/sha256.h"
#include "platform/text.h"

namespace engine {
namespace {

enum class PasswordForm { AsTyped, UpperCase, Encoded };

bool IsSet(Bytes field) {
  return std::ranges::any_of(field, [](uint8_t byte) { return byte != 0; });
}

// A field of `size` bytes for a text that fits it. An empty text gives zeros in every form.
SecretText MakeField(StringView text, size_t size, PasswordForm form) {
  SecretText field{text};
  while (field.size() < size / sizeof(char16_t)) field.PushBack(0);
  if (form != PasswordForm::AsTyped) UpperCasePassword(field.Characters());
  if (form == PasswordForm::Encoded && !text.empty())
    CallHook(HookEncodePassword, EncodePassword, field.Characters());
  return field;
}

bool Holds(Bytes field, StringView text, PasswordForm form) {
  return std::ranges::equal(field, ElementBytes(MakeField(text, field.size(), form).View()));
}

// Runs `test` on the question's cached field and wipes the copy.
bool TestField(const ControlRecord& control, auto test) {
  ByteVector field = ReadCachedValue(GetValuePlace(control));
  const ScopeExit wipe{[&] { Wipe(field); }};
  return test(field);
}

}  // namespace

std::optional<EngineVariable> ReadEngineVariable() {
  ByteVector value = CopyCachedVariable(variable::kEngine);
  if (value.size() != sizeof(EngineVariable)) value = ReadCachedVariable(variable::kEngine);
  if (value.size() != sizeof(EngineVariable)) return std::nullopt;
  return *ReadAt<EngineVariable>(value);
}

SetupPasswordState GetSetupPasswordState() {
  const auto variable = ReadEngineVariable();
  if (!variable) return {};
  return {IsSet(variable->user_password), IsSet(variable->admin_password)};
}

void UpperCasePassword(std::span<char16_t> text) {
  for (char16_t& character : text) character = ToUpper(character);
}

void EncodePassword(std::span<char16_t> field) {
  SecretText text{StringView{field.begin(), std::ranges::find(field, u'\0')}};
  UpperCasePassword(text.Characters());
  const MutableBytes digest{reinterpret_cast<uint8_t*>(field.data()), field.size_bytes()};
  if (text.empty()) return Wipe(digest);
  Pbkdf2Sha256(ElementBytes(text.View()), ElementBytes(settings::kPasswordSalt),
               settings::kPasswordRounds, digest);
}

bool MatchesStoredPassword(Bytes field, StringView entered) {
  return IsSet(field) && (Holds(field, entered, PasswordForm::UpperCase) ||
                          Holds(field, entered, PasswordForm::Encoded));
}

bool IsEncodedPassword(const ControlRecord& control) {
  return control.variable == variable::kEngine || control.variable == variable::kDriveSecurity;
}

bool IsStringQuestionSet(const ControlRecord& control) { return TestField(control, IsSet); }

bool VerifyPassword(const ControlRecord& control, StringView entered) {
  return TestField(control, [&](Bytes field) {
    return IsEncodedPassword(control) ? MatchesStoredPassword(field, entered)
                                      : Holds(field, entered, PasswordForm::AsTyped);
  });
}

Status StorePassword(const ControlRecord& control, StringView text) {
  const ValuePlace place = GetValuePlace(control);
  if (text.size() * sizeof(char16_t) > place.size) return Status::BadBufferSize;
  const PasswordForm form =
      IsEncodedPassword(control) ? PasswordForm::Encoded : PasswordForm::AsTyped;
  const SecretText field = MakeField(text, place.size, form);
  return WriteVariableValue(place.variable, place.offset, ElementBytes(field.View()));
}

}  // namespace engine
