#include "frontend/elements/text.h"

#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"

namespace frontend {

Text::Text(StringId id) : source_([id] { return engine::GetHiiString(id); }) {}

Text::Text(efi::HiiHandle handle, StringId id)
    : source_([handle, id] { return engine::GetHiiString(handle, id); }) {}

Text::Text(String text) : source_([text = std::move(text)] { return text; }) {}

Status SetHiiStringAllLanguages(efi::HiiHandle handle, StringId id, StringView text) {
  constexpr size_t kMaxLength = 1023;
  const std::string languages = engine::GetHiiLanguages(handle);
  if (languages.empty()) return Status::NotFound;
  for (const std::string_view language : engine::SplitLanguages(languages)) {
    if (engine::SetHiiString(handle, id, language, text.substr(0, kMaxLength)) != id) {
      return Status::DeviceError;
    }
  }
  return Status::Success;
}

}  // namespace frontend
