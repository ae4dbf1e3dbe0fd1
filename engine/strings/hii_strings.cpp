#include "engine/strings/hii_strings.h"

#include <algorithm>

#include "engine/strings/hii_protocols.h"
#include "engine/strings/languages.h"

namespace engine {
namespace {

// Holds nearly every string, which spares the search that only asks for the size.
constexpr size_t kUsualStringLength = 256;

Result<String> ReadInLanguage(efi::HiiHandle handle, StringId id, std::string_view language) {
  auto* strings = TRY(LocateHiiProtocols()).string;
  const std::string code{language};
  char16_t usual[kUsualStringLength];
  size_t size = sizeof usual;
  const Status status =
      strings->GetString(strings, code.c_str(), handle, id, usual, &size, nullptr);
  if (Succeeded(status)) return String{usual};
  if (status != Status::BufferTooSmall) return status;

  String text(size / sizeof(char16_t), u'\0');
  TRY(strings->GetString(strings, code.c_str(), handle, id, text.data(), &size, nullptr));
  text.resize(std::min(text.find(u'\0'), text.size()));
  return text;
}

Result<String> ReadInBestLanguage(efi::HiiHandle handle, StringId id, std::string_view wanted,
                                  std::string_view platform) {
  if (id == kNewString || id == kNoString) return Status::NotFound;
  const std::string supported = GetHiiLanguages(handle);
  for (const std::string_view candidate : {wanted, platform, kDefaultLanguage}) {
    const std::string_view language = ChooseBestLanguage(supported, {candidate});
    if (language.empty()) continue;
    if (auto text = ReadInLanguage(handle, id, language)) return text;
  }
  for (const std::string_view language : SplitLanguages(supported)) {
    if (auto text = ReadInLanguage(handle, id, language)) return text;
  }
  return Status::NotFound;
}

// The lookup of RFC 4647: the code is cut back subtag by subtag until a language begins with it.
std::string_view LookUpLanguage(const std::vector<std::string_view>& supported,
                                std::string_view code) {
  while (!code.empty()) {
    for (const std::string_view language : supported) {
      if (language.starts_with(code)) return language;
    }
    const size_t dash = code.rfind('-');
    code = code.substr(0, dash == std::string_view::npos ? 0 : dash);
  }
  return {};
}

// `language` is one of the package list's own.
StringId SetInLanguage(efi::HiiHandle handle, StringId id, std::string_view language,
                       const String& text) {
  const auto hii = LocateHiiProtocols();
  if (!hii || language.empty()) return kNoString;
  auto* strings = hii->string;
  const std::string code{language};
  const Status status =
      id == kNewString
          ? strings->NewString(strings, handle, &id, code.c_str(), nullptr, text.c_str(), nullptr)
          : strings->SetString(strings, handle, id, code.c_str(), text.c_str(), nullptr);
  return Failed(status) ? kNoString : id;
}

StringId SetInLanguages(efi::HiiHandle handle, StringId id,
                        const std::vector<std::string_view>& languages, StringView text) {
  const String terminated{text};
  bool created = false;
  for (const std::string_view language : languages) {
    // A database may give a new string its text in every language at once. Each write rebuilds
    // a string package, and a read does not.
    if (created) {
      const auto held = ReadInLanguage(handle, id, language);
      if (held && *held == terminated) continue;
    }
    const bool creates = id == kNewString;
    const StringId set = SetInLanguage(handle, id, language, terminated);
    if (set == kNoString) continue;
    created |= creates;
    id = set;
  }
  return id;
}

}  // namespace

efi::HiiHandle& EngineHiiHandle() {
  // Set by the driver's entry when it registers the strings.
  static efi::HiiHandle handle = nullptr;
  return handle;
}

Result<String> ReadHiiString(efi::HiiHandle handle, StringId id, std::string_view language) {
  return ReadInBestLanguage(handle, id, language, GetPlatformLanguage());
}

String GetHiiString(efi::HiiHandle handle, StringId id, std::string_view language) {
  return ReadHiiString(handle, id, language).value_or({});
}

String GetHiiString(StringId id) { return GetHiiString(EngineHiiHandle(), id); }

Result<String> GetHiiStringBestLanguage(efi::HiiHandle handle, StringId id) {
  return ReadInBestLanguage(handle, id, {}, ReadPlatformLanguage());
}

StringId SetHiiString(efi::HiiHandle handle, StringId id, std::string_view language,
                      StringView text) {
  const std::string supported = GetHiiLanguages(handle);
  return SetInLanguage(handle, id, LookUpLanguage(SplitLanguages(supported), language),
                       String{text});
}

StringId SetStringAllLanguages(efi::HiiHandle handle, StringId id, StringView text) {
  const std::string list = GetHiiLanguages(handle);
  const auto supported = SplitLanguages(list);
  std::vector<std::string_view> offered;
  for (const Language& language : LanguageList()) {
    const std::string_view match = LookUpLanguage(supported, language.code);
    if (!match.empty()) offered.push_back(match);
  }
  // A package list in none of the platform's languages is shown in its own.
  return SetInLanguages(handle, id, offered.empty() ? supported : offered, text);
}

StringId CopyStringInEachLanguage(efi::HiiHandle from, StringId from_id, efi::HiiHandle to,
                                  StringId to_id) {
  const std::string supported = GetHiiLanguages(to);
  for (const std::string_view language : SplitLanguages(supported)) {
    const StringId set = SetInLanguage(to, to_id, language, GetHiiString(from, from_id, language));
    if (set != kNoString) to_id = set;
  }
  return to_id == kNewString ? kNoString : to_id;
}

StringId AddStringInAllLanguages(efi::HiiHandle handle, StringView text) {
  const std::string supported = GetHiiLanguages(handle);
  const StringId id = SetInLanguages(handle, kNewString, SplitLanguages(supported), text);
  return id == kNewString ? kNoString : id;
}

}  // namespace engine
